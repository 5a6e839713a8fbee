/*
 * Defines the vague-attribution rule: eight case-insensitive patterns for German phrases that cite
 * unnamed experts, studies, critics, data or a general consensus instead of a source. They are
 * handed with their thresholds to the PatternScanner base through Rule().
 */
#include "internal/scanner/rules/german/vagueattribution.h"

#include "internal/platform/regex/regex.h"

namespace korvane::rules::german {
namespace {

// At one start only the first pattern that matches there counts, so the
// order matters.
const regex::Pattern kPatterns[] = {
    R"((?i)\b(?:laut|nach\s+Ansicht\s+von|gemäss|gemaess|gemäß)\s+(?:vielen\s+)?(?:Experten|Fachleuten|Wissenschaftlern|Forschern)\b)",
    R"((?i)\b(?:Experten|Fachleute|Wissenschaftler|Forscher)\s+(?:zufolge|argumentieren|betonen|sind\s+sich\s+einig|gehen\s+davon\s+aus|weisen\s+darauf\s+hin)\b)",
    R"((?i)\b(?:Studien|Untersuchungen|Forschungsergebnisse|Erhebungen)\s+(?:zeigen|belegen|deuten\s+darauf\s+hin|haben\s+gezeigt|bestätigen|bestaetigen|legen\s+nahe|weisen\s+darauf\s+hin)\b)",
    R"((?i)\b(?:Kritiker|Befürworter|Befuerworter|Skeptiker|Gegner|Befuerwortende)\s+(?:argumentieren|betonen|weisen\s+darauf\s+hin|meinen|sind\s+der\s+Meinung)\b)",
    R"((?i)\b(?:viele|einige|zahlreiche|diverse|manche|etliche)\s+(?:Wissenschaftler|Forscher|Experten|Fachleute|Studien|Autoren)\b)",
    R"((?i)\bes\s+(?:wird\s+allgemein\s+angenommen|gilt\s+als\s+erwiesen|ist\s+allgemein\s+bekannt|ist\s+weithin\s+anerkannt|herrscht\s+(?:breiter\s+)?Konsens)\b)",
    R"((?i)\bdie\s+(?:Forschung|Wissenschaft)\s+(?:zeigt|ist\s+sich\s+einig|belegt|hat\s+gezeigt)\b)",
    R"((?i)\b(?:Berichte|Daten|Ergebnisse|Erkenntnisse)\s+(?:deuten\s+darauf\s+hin|belegen|zeigen|legen\s+nahe|bestätigen|bestaetigen)\b)",
};

}  // namespace

std::string_view VagueAttribution::Name() const { return "Vague Attribution Detection"; }

std::string_view VagueAttribution::Description() const {
  return "Detects vague unsubstantiated attributions — AI models cite unnamed experts and studies";
}

const textutil::PatternRule& VagueAttribution::Rule() const {
  // Built once on first use; two matches are needed, and 4 and 6 are the medium and high
  // thresholds. Each pattern starts with \b, so "Fachexperten zufolge" does not match, since no
  // word starts before "Experten". Spellings with umlauts and with digraphs are listed side by
  // side.
  static const textutil::PatternRule kRule{
      .ScannerID = "vague-attribution",
      .RuleID = "vague-attribution",
      .Description =
          "Vague attribution found — academic text requires specific citations, not unnamed experts or studies",
      .Patterns = kPatterns,
      .MinMatches = 2,
      .MediumThreshold = 4,
      .HighThreshold = 6,
      .PerThousandWords = true,
      .SkipCodeSpans = false,
  };
  return kRule;
}

}  // namespace korvane::rules::german
