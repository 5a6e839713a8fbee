/*
 * Runs a table of regex rows as one scanner. The constructor builds a PatternSet from the rows'
 * sources. Scan first asks that set which rows match anywhere, then runs FindAll only for those
 * rows and turns each match into a finding.
 */
#include "internal/scanner/rules/common/pattern_table.h"

#include <string>

#include "internal/platform/regex/regex.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {

namespace {

// Keeps row order, so entry i of the set's Matching result refers to row i.
std::vector<std::string_view> PatternsOf(std::span<const PatternRow> rows) {
  std::vector<std::string_view> patterns;
  for (const PatternRow& row : rows) patterns.push_back(row.Pattern.source());
  return patterns;
}

}  // namespace

// Only a span is stored, so the row array must outlive the table.
PatternTable::PatternTable(std::span<const PatternRow> rows) : rows_(rows), any_(PatternsOf(rows)) {}

std::vector<scanner::Finding> PatternTable::Scan(scanner::StaticText scanner_id,
                                                 const textutil::ScanText& scan_text) const {
  const std::string_view text = scan_text;
  const std::vector<bool> occurs = any_.Matching(text);
  // The code spans are built only when a row that skips code occurs.
  bool needs_code = false;
  // Code spans are needed only if some row both occurs in the text and skips code.
  for (std::size_t i = 0; i < rows_.size(); ++i) needs_code = needs_code || (occurs[i] && rows_[i].SkipInCode);
  // Stays null when no such row occurs. It is used only for a row that has SkipInCode set and
  // occurred, and such a row made needs_code true.
  const textutil::SpanSet* code = needs_code ? &scan_text.code_spans() : nullptr;
  std::vector<scanner::Finding> findings;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!occurs[i]) continue;
    const PatternRow& row = rows_[i];
    for (const regex::Match& m : regex::FindAll(*row.Pattern, text)) {
      // Only the match start is checked, so a match that begins before a code span and runs into
      // it is kept.
      if (row.SkipInCode && code->Contains(m.start())) continue;
      // The fragment is the raw match text and is not cut.
      findings.push_back(textutil::NewFinding(scan_text, 120,
                                              {.ScannerID = scanner_id,
                                               .RuleID = row.RuleID,
                                               .Description = std::string(row.Description),
                                               .Confidence = scanner::Confidence::kHigh,
                                               .TextFragment = std::string(m.Text(text)),
                                               .Offset = m.start(),
                                               .Length = m.end() - m.start()}));
    }
  }
  return findings;
}

}  // namespace korvane::rules::common
