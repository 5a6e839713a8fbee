/*
 * Defines the sentence-starter-cascade rule: four case-insensitive patterns, each for one group of
 * German connectors (additive, causal, concluding, adversative). Each matches where the connector
 * begins a line or follows a sentence-ending mark and whitespace, and is handed with its
 * thresholds to the PatternScanner base through Rule().
 */
#include "internal/scanner/rules/german/sentencestartercascade.h"

#include "internal/platform/regex/regex.h"

namespace korvane::rules::german {
namespace {

// At one start only the first pattern that matches there counts, so the
// order matters.
const regex::Pattern kPatterns[] = {
    R"((?im)(?:^|[.!?]\s+)(?:Zudem|Darüber\s+hinaus|Darueber\s+hinaus|Ferner|Des\s+Weiteren|Desweiteren|Überdies|Ueberdies|Weiterhin|Ausserdem|Außerdem|Zusätzlich|Zusaetzlich)\b)",
    R"((?im)(?:^|[.!?]\s+)(?:Somit|Folglich|Dementsprechend|Demnach|Demzufolge|Mithin|Infolgedessen|Daher|Deshalb|Deswegen)\b)",
    R"((?im)(?:^|[.!?]\s+)(?:Letztlich|Schliesslich|Schließlich|Insgesamt|Zusammenfassend|Abschliessend|Abschließend|Im\s+Wesentlichen|Im\s+Grunde|Im\s+Endeffekt)\b)",
    R"((?im)(?:^|[.!?]\s+)(?:Dennoch|Gleichwohl|Nichtsdestotrotz|Nichtsdestoweniger|Allerdings|Jedoch|Hingegen|Vielmehr)\b)",
};

}  // namespace

std::string_view SentenceStarterCascade::Name() const { return "Sentence Starter Cascade Detection"; }

std::string_view SentenceStarterCascade::Description() const {
  return "Detects cascades of formal discourse-marker sentence starters — a hallmark of AI prose";
}

const textutil::PatternRule& SentenceStarterCascade::Rule() const {
  // Built once on first use. At least four matches are needed, and 6 and 9 are the medium and high
  // thresholds. Unlike superficial-analysis and vague-attribution, it sets SkipCodeSpans.
  static const textutil::PatternRule kRule{
      .ScannerID = "sentence-starter-cascade",
      .RuleID = "sentence-starter-cascade",
      .Description =
          "Formal discourse-marker sentence starter found — AI models chain these far more often than "
          "human writers",
      .Patterns = kPatterns,
      .MinMatches = 4,
      .MediumThreshold = 6,
      .HighThreshold = 9,
      .PerThousandWords = true,
      .SkipCodeSpans = true,
  };
  return kRule;
}

}  // namespace korvane::rules::german
