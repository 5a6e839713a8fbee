/*
 * Defines the superficial-analysis rule: seven case-insensitive patterns for German clauses that
 * attach a vague claim of meaning, mostly after "was", "wodurch" or "dies". They are handed with
 * their thresholds to the PatternScanner base through Rule().
 */
#include "internal/scanner/rules/german/superficialanalysis.h"

#include "internal/platform/regex/regex.h"

namespace korvane::rules::german {
namespace {

// At one start only the first pattern that matches there counts, so the
// order matters.
const regex::Pattern kPatterns[] = {
    R"((?i)\bwas\b[^.!?\n]{1,80}\b(?:verdeutlicht|unterstreicht|hervorhebt|zeigt|belegt|widerspiegelt|offenbart|illustriert)\b)",
    R"((?i)\bwas\s+die\s+(?:Bedeutung|Relevanz|Wichtigkeit|Komplexität|Komplexitaet|Notwendigkeit|Dringlichkeit)\b)",
    R"((?i)\bwas\s+auf\b[^.!?\n]{1,80}\b(?:hindeutet|hinweist|schliessen\s+lässt|schliessen\s+laesst|hinzudeuten\s+scheint)\b)",
    R"((?i)\bwodurch\b[^.!?\n]{1,80}\b(?:deutlich|sichtbar|erkennbar|offensichtlich|klar)\s+wird\b)",
    R"((?i),\s+was\s+wiederum\b)",
    R"((?i)\bdies\s+(?:verdeutlicht|unterstreicht|zeigt|belegt|macht\s+deutlich|legt\s+nahe)\b)",
    R"((?i)\bdamit\s+wird\s+(?:deutlich|klar|ersichtlich|offensichtlich)\b)",
};

}  // namespace

std::string_view SuperficialAnalysis::Name() const { return "Superficial Analysis Detection"; }

std::string_view SuperficialAnalysis::Description() const {
  return "Detects vague analytical sentence endings — AI models append hollow summary phrases";
}

const textutil::PatternRule& SuperficialAnalysis::Rule() const {
  // Built once on first use; two matches are needed, and 4 and 6 are the medium and high
  // thresholds. Gaps such as [^.!?\n]{1,80} cannot cross a sentence mark or line break, so "was"
  // and its verb must share one sentence and lie at most 80 characters apart.
  static const textutil::PatternRule kRule{
      .ScannerID = "superficial-analysis",
      .RuleID = "superficial-analysis",
      .Description =
          "Superficial analysis phrase found — AI models append vague analytical phrases without real insight",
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
