#ifndef KORVANE_INTERNAL_SCANNER_RULES_COMMON_PATTERN_TABLE_H_
#define KORVANE_INTERNAL_SCANNER_RULES_COMMON_PATTERN_TABLE_H_

#include <span>
#include <string_view>
#include <vector>

#include "internal/platform/regex/pattern_set.h"
#include "internal/platform/regex/regex.h"
#include "internal/scanner/scanner.h"
#include "internal/scanner/textutil/scan_text.h"

namespace korvane::rules::common {

// One row of a table of patterns whose every match is a high-confidence
// finding of the row's rule.
struct PatternRow {
  regex::Pattern Pattern;
  scanner::StaticText RuleID;  // also the finding's DescriptionKey
  std::string_view Description;
  bool SkipInCode = false;  // drop matches that start inside a code span
};

// A pattern table; build it in a function-local static. A row's pattern
// compiles when a text first holds a match of it.
class PatternTable {
 public:
  explicit PatternTable(std::span<const PatternRow> rows);

  // All non-overlapping matches of each row, row by row in table order and
  // in text order within a row, on the unchanged text. Context half-width
  // 120, no description arguments.
  std::vector<scanner::Finding> Scan(scanner::StaticText scanner_id, const textutil::ScanText& text) const;

 private:
  std::span<const PatternRow> rows_;
  regex::PatternSet any_;  // which rows match at all, found in one pass
};

}  // namespace korvane::rules::common

#endif  // KORVANE_INTERNAL_SCANNER_RULES_COMMON_PATTERN_TABLE_H_
