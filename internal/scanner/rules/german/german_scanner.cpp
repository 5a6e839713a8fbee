#include "internal/scanner/rules/german/german_scanner.h"

#include "internal/platform/regex/regex.h"

namespace korvane::rules::german {

Result<std::vector<scanner::Finding>> PatternScanner::Scan(const Context&, std::string_view text) const {
  return textutil::ScanPatterns(text, Rule());
}

CompiledPatternRule::CompiledPatternRule(textutil::PatternRule settings,
                                         std::initializer_list<std::string_view> patterns)
    : rule_(std::move(settings)) {
  rule_.Patterns.clear();
  for (std::string_view p : patterns) {
    compiled_.push_back(regex::MustCompile(p));
    rule_.Patterns.push_back(compiled_.back().get());
  }
}

}  // namespace korvane::rules::german
