/*
 * Supplies the German hedging-stack rule as data for the pattern machinery: four case-insensitive
 * patterns for doubt adverbs, vague qualifying phrases and a modal verb followed directly by such
 * an adverb, plus the rule's identity and the limits that turn matches into findings.
 */
#include "internal/scanner/rules/german/hedgingstack.h"

#include "internal/platform/regex/regex.h"

namespace korvane::rules::german {
namespace {

// At one start only the first pattern that matches there counts, so the
// order matters.
const regex::Pattern kPatterns[] = {
    R"((?i)\b(?:möglicherweise|moeglicherweise|vermutlich|eventuell|vielleicht|wahrscheinlich|scheinbar|vermeintlich|angeblich|mutmasslich|mutmaßlich)\b)",
    R"((?i)\b(?:tendenziell|grundsätzlich|grundsaetzlich|weitgehend|weitestgehend|gewissermassen|gewissermaßen|sozusagen|gleichsam|im\s+Wesentlichen|im\s+Grossen\s+und\s+Ganzen|im\s+Großen\s+und\s+Ganzen)\b)",
    R"((?i)\b(?:in\s+gewissem\s+Masse|in\s+gewissem\s+Maße|zu\s+einem\s+gewissen\s+Grad|bis\s+zu\s+einem\s+gewissen\s+Grad|mehr\s+oder\s+weniger)\b)",
    R"((?i)\b(?:könnte|koennte|würde|wuerde|dürfte|duerfte|sollte|müsste|muesste|mag)\s+(?:möglicherweise|moeglicherweise|vermutlich|eventuell|vielleicht|wahrscheinlich)\b)",
};

}  // namespace

std::string_view HedgingStack::Name() const { return "Hedging Stack Detection"; }

std::string_view HedgingStack::Description() const {
  return "Detects excessive hedging adverbs — AI models stack uncertainty markers to avoid commitment";
}

const textutil::PatternRule& HedgingStack::Rule() const {
  // Built on the first call and returned by reference. kPatterns has static storage too, so the
  // span in the rule stays valid. The limits are matches per thousand words: 5 in 300 words
  // report, 9 in 1500 words (6.0) report low, and 7 in 1500 words (4.67) report nothing. Fenced
  // code is scanned as well.
  static const textutil::PatternRule kRule{
      .ScannerID = "hedging-stack",
      .RuleID = "hedging-stack",
      .Description = "Hedging adverb found — AI models stack uncertainty markers to avoid committing to any claim",
      .Patterns = kPatterns,
      .MinMatches = 5,
      .MediumThreshold = 8,
      .HighThreshold = 12,
      .PerThousandWords = true,
      .SkipCodeSpans = false,
  };
  return kRule;
}

}  // namespace korvane::rules::german
