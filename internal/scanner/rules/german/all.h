#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_ALL_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_ALL_H_

#include <vector>

#include "internal/scanner/registry.h"

namespace korvane::rules::german {

// One instance of every German rule scanner, in the order the scan command
// registers them (first of all).
std::vector<scanner::ScannerPtr> All();

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_ALL_H_
