#ifndef KORVANE_INTERNAL_SCANNER_RULES_COMMON_CHARACTER_SCAN_H_
#define KORVANE_INTERNAL_SCANNER_RULES_COMMON_CHARACTER_SCAN_H_

#include <span>
#include <string_view>
#include <vector>

#include "internal/scanner/scanner.h"
#include "internal/scanner/textutil/scan.h"

namespace korvane::rules::common {

// The character rules' scan: ScanRunes over the table, skipping
// occurrences inside code spans and, when given, those `accept` refuses.
std::vector<scanner::Finding> ScanRunesOutsideCode(const textutil::ScanText& text,
                                                   std::span<const textutil::RuneRule> table,
                                                   const textutil::RuneAccept& accept = nullptr);

}  // namespace korvane::rules::common

#endif  // KORVANE_INTERNAL_SCANNER_RULES_COMMON_CHARACTER_SCAN_H_
