#include "internal/scanner/rules/german/german_scanner.h"

#include "internal/platform/regex/regex.h"

namespace korvane::rules::german {

Result<std::vector<scanner::Finding>> PatternScanner::Scan(const Context&, std::string_view text) const {
  return textutil::ScanPatterns(text, Rule());
}

std::vector<const RE2*> CompilePatterns(std::initializer_list<std::string_view> patterns) {
  std::vector<const RE2*> compiled;
  compiled.reserve(patterns.size());
  for (std::string_view p : patterns) compiled.push_back(regex::MustCompile(p).release());
  return compiled;
}

}  // namespace korvane::rules::german
