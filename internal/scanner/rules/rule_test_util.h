#ifndef KORVANE_INTERNAL_SCANNER_RULES_RULE_TEST_UTIL_H_
#define KORVANE_INTERNAL_SCANNER_RULES_RULE_TEST_UTIL_H_

// Helpers shared by the tests of every rule package.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/scanner/scanner.h"

namespace korvane::rules {

// The parts of a finding that rule tests compare.
struct Hit {
  std::string RuleID;
  scanner::Confidence Confidence;
  std::int64_t Offset;
  std::int64_t Length;
  std::string TextFragment;
  friend bool operator==(const Hit&, const Hit&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Hit& h) {
    return os << "{" << h.RuleID << " " << scanner::String(h.Confidence) << " @" << h.Offset << "+" << h.Length << " \""
              << h.TextFragment << "\"}";
  }
};

// Runs the scanner on the text; a rule scanner never fails.
inline std::vector<scanner::Finding> ScanOf(const scanner::Scanner& s, std::string_view text) {
  StatusOr<std::vector<scanner::Finding>> result = s.Scan(Context::Background(), text);
  EXPECT_TRUE(result.has_value()) << s.ID();
  return result ? *result : std::vector<scanner::Finding>{};
}

inline std::vector<Hit> HitsOf(const scanner::Scanner& s, std::string_view text) {
  std::vector<Hit> hits;
  for (const scanner::Finding& f : ScanOf(s, text)) {
    hits.push_back({std::string(f.RuleID), f.Confidence, f.Offset, f.Length, f.TextFragment});
  }
  return hits;
}

}  // namespace korvane::rules

#endif  // KORVANE_INTERNAL_SCANNER_RULES_RULE_TEST_UTIL_H_
