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
      scanner::Finding f;
      f.ScannerID = std::string(scanner_id);
      f.RuleID = std::string(c.row->RuleID);
      f.Description = std::string(c.row->Description);
      f.Confidence = scanner::Confidence::kHigh;
      f.TextFragment = std::string(m.Text(text));
      f.Context = textutil::ExtractContext(text, m.start(), 120);
      f.Offset = m.start();
      f.Length = m.end() - m.start();
      f.DescriptionKey = std::string(c.row->RuleID);
      findings.push_back(std::move(f));
    }
  }
  return findings;
}

}  // namespace korvane::rules::common
