/*
 * Supplies the German negative-parallelism rule: four case-insensitive patterns that pair an
 * opening ("nicht nur", "es geht nicht nur um", "weder") with its closing part. The closing part
 * must follow within 1 to 120 characters that contain no '.', '!', '?' or line feed, so both parts
 * lie in one sentence on one line.
 */
#include "internal/scanner/rules/german/negativeparallelism.h"

#include "internal/platform/regex/regex.h"

namespace korvane::rules::german {
namespace {

// At one start only the first pattern that matches there counts, so the
// order matters.
const regex::Pattern kPatterns[] = {
    R"((?i)\bnicht\s+nur\b[^.!?\n]{1,120}\bsondern\s+auch\b)",
    R"((?i)\bes\s+geht\s+nicht\s+nur\s+um\b[^.!?\n]{1,120}\bsondern\s+auch\s+um\b)",
    R"((?i)\bweder\b[^.!?\n]{1,120}\bnoch\b)",
    R"((?i)\bnicht\s+nur\b[^.!?\n]{1,120}\bsondern\s+vielmehr\b)",
};

}  // namespace

std::string_view NegativeParallelism::Name() const { return "Negative Parallelism Detection"; }

std::string_view NegativeParallelism::Description() const {
  return "Detects 'nicht nur X, sondern auch Y' patterns — a rhetorical device AI models over-use";
}

const textutil::PatternRule& NegativeParallelism::Rule() const {
  // Built once. The limits are matches per thousand words: 2 to report, 4 for medium and 6 for
  // high. Code is not skipped.
  static const textutil::PatternRule kRule{
      .ScannerID = "negative-parallelism",
      .RuleID = "negative-parallelism",
      .Description = "Negative parallelism found — AI models over-use 'nicht nur ... sondern auch' constructions",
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
