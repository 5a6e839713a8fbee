#include "internal/scanner/rules/common/pattern_table.h"

#include <string>

#include "internal/platform/regex/regex.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {

PatternTable::PatternTable(std::span<const PatternRow> rows) {
  for (const PatternRow& row : rows) {
    rows_.push_back({&row, regex::MustCompile(row.Pattern)});
    any_skips_code_ = any_skips_code_ || row.SkipInCode;
  }
}

std::vector<scanner::Finding> PatternTable::Scan(std::string_view scanner_id, std::string_view text) const {
  const textutil::SpanSet code = any_skips_code_ ? textutil::BuildCodeSpans(text) : textutil::SpanSet();
  std::vector<scanner::Finding> findings;
  for (const Compiled& c : rows_) {
    for (const regex::Match& m : regex::FindAll(*c.re, text)) {
      if (c.row->SkipInCode && code.Contains(m.start())) continue;
      findings.push_back({
          .ScannerID = std::string(scanner_id),
          .RuleID = std::string(c.row->RuleID),
          .Description = std::string(c.row->Description),
          .Confidence = scanner::Confidence::kHigh,
          .TextFragment = std::string(m.Text(text)),
          .Context = textutil::ExtractContext(text, m.start(), 120),
          .Offset = m.start(),
          .Length = m.end() - m.start(),
          .DescriptionKey = std::string(c.row->RuleID),
      });
    }
  }
  return findings;
}

}  // namespace korvane::rules::common
