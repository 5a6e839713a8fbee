#ifndef KORVANE_INTERNAL_SCANNER_RULES_COMMON_ALL_H_
#define KORVANE_INTERNAL_SCANNER_RULES_COMMON_ALL_H_

#include <vector>

#include "internal/scanner/registry.h"

namespace korvane::rules::common {

// One instance of each of the 18 language-independent rules, in the order
// the scan command registers them (after the German ones).
std::vector<scanner::ScannerPtr> All();

}  // namespace korvane::rules::common

#endif  // KORVANE_INTERNAL_SCANNER_RULES_COMMON_ALL_H_
