#ifndef KORVANE_INTERNAL_SCANNER_TEXTUTIL_SCAN_H_
#define KORVANE_INTERNAL_SCANNER_TEXTUTIL_SCAN_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/regex/regex.h"
#include "internal/scanner/scanner.h"
#include "internal/scanner/textutil/scan_text.h"

// The two table-driven scans that let a rule be declared as data.
namespace korvane::textutil {

// One row of a rune table: a character to report wherever it occurs.
struct RuneRule {
  char32_t Rune;
  scanner::StaticText ScannerID;
  scanner::StaticText RuleID;  // also the finding's DescriptionKey
  std::string_view Description;
  scanner::Confidence Confidence;
};

// Says whether the occurrence of `rune` at byte `offset` counts.
using RuneAccept = std::function<bool(std::string_view text, std::int64_t offset, char32_t rune)>;

// One finding per occurrence of each row's character, grouped by row in
// table order, each group in text order. Context half-width 120.
std::vector<scanner::Finding> ScanRunes(const ScanText& text, std::span<const RuneRule> table,
                                        const RuneAccept& accept = nullptr);

// The settings of one pattern scan.
struct PatternRule {
  scanner::StaticText ScannerID;
  scanner::StaticText RuleID;  // also the finding's DescriptionKey
  std::string_view Description;
  std::span<const regex::Pattern> Patterns;  // tried in order
  std::int64_t MinMatches = 0;
  std::int64_t MediumThreshold = 0;
  std::int64_t HighThreshold = 0;
  bool PerThousandWords = false;
  bool SkipCodeSpans = false;
};

// Counts the matches of the patterns over the bold-stripped text (one per
// start, the earlier pattern winning), scores the count or the density per
// thousand words and reports every match with one shared confidence, or
// nothing when the score stays below MinMatches. Context half-width 200.
std::vector<scanner::Finding> ScanPatterns(const ScanText& text, const PatternRule& rule);

// Compiles what ScanPatterns needs for `rule` on any text: the set of its
// patterns. Each pattern compiles when a text first holds a match of it.
void CompilePatterns(const PatternRule& rule);

}  // namespace korvane::textutil

#endif  // KORVANE_INTERNAL_SCANNER_TEXTUTIL_SCAN_H_
