/*
 * Implements PatternScanner's Scan and CompilePatterns by handing the subclass's Rule() to
 * textutil's shared routines.
 */
#include "internal/scanner/rules/german/german_scanner.h"

namespace korvane::rules::german {

StatusOr<std::vector<scanner::Finding>> PatternScanner::Scan(const Context&, const textutil::ScanText& text) const {
  return textutil::ScanPatterns(text, Rule());
}

void PatternScanner::CompilePatterns() const { textutil::CompilePatterns(Rule()); }

}  // namespace korvane::rules::german
