#include "internal/scanner/rules/german/sentencestartercascade.h"

namespace korvane::rules::german {

std::string_view SentenceStarterCascade::Name() const { return "Sentence Starter Cascade Detection"; }

std::string_view SentenceStarterCascade::Description() const {
  return "Detects cascades of formal discourse-marker sentence starters — a hallmark of AI prose";
}

const textutil::PatternRule& SentenceStarterCascade::Rule() const {
  // At one start only the first pattern that matches there counts, so the
  // order matters.
  static const CompiledPatternRule kRule(
      {
          .ScannerID = "sentence-starter-cascade",
          .RuleID = "sentence-starter-cascade",
          .Description = "Formal discourse-marker sentence starter found — AI models chain these far more often than "
                         "human writers",
          .MinMatches = 4,
          .MediumThreshold = 6,
          .HighThreshold = 9,
          .PerThousandWords = true,
          .SkipCodeSpans = true,
      },
      {
          R"((?im)(?:^|[.!?]\s+)(?:Zudem|Darüber\s+hinaus|Darueber\s+hinaus|Ferner|Des\s+Weiteren|Desweiteren|Überdies|Ueberdies|Weiterhin|Ausserdem|Außerdem|Zusätzlich|Zusaetzlich)\b)",
          R"((?im)(?:^|[.!?]\s+)(?:Somit|Folglich|Dementsprechend|Demnach|Demzufolge|Mithin|Infolgedessen|Daher|Deshalb|Deswegen)\b)",
          R"((?im)(?:^|[.!?]\s+)(?:Letztlich|Schliesslich|Schließlich|Insgesamt|Zusammenfassend|Abschliessend|Abschließend|Im\s+Wesentlichen|Im\s+Grunde|Im\s+Endeffekt)\b)",
          R"((?im)(?:^|[.!?]\s+)(?:Dennoch|Gleichwohl|Nichtsdestotrotz|Nichtsdestoweniger|Allerdings|Jedoch|Hingegen|Vielmehr)\b)",
      });
  return kRule.rule();
}

}  // namespace korvane::rules::german
