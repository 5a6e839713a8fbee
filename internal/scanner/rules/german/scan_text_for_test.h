/*
 * Runs a German rule scanner on a text for tests and returns its findings, or none when the scan
 * failed.
 */
#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SCAN_TEXT_FOR_TEST_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SCAN_TEXT_FOR_TEST_H_

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "internal/scanner/scanner.h"

namespace korvane::rules::german {

// The findings of one scan, which must not fail.
inline std::vector<scanner::Finding> ScanText(const scanner::Scanner& s, std::string_view text) {
  auto result = s.Scan(Context::Background(), text);
  EXPECT_TRUE(result.has_value()) << s.ID();
  // EXPECT_TRUE records the failure with the scanner's ID but lets the test go on, so an empty
  // list is returned instead of throwing.
  return result.value_or(std::vector<scanner::Finding>{});
}

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SCAN_TEXT_FOR_TEST_H_
