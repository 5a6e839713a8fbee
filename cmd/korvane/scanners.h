#ifndef KORVANE_CMD_KORVANE_SCANNERS_H_
#define KORVANE_CMD_KORVANE_SCANNERS_H_

#include <string_view>
#include <vector>

#include "internal/scanner/registry.h"

namespace korvane::cli {

// The scan command's fixed registration list: the 28 rule scanners, and
// the Swiss-German one as the 29th when the region is "ch".
std::vector<scanner::ScannerPtr> RegisteredScanners(std::string_view region);

}  // namespace korvane::cli

#endif  // KORVANE_CMD_KORVANE_SCANNERS_H_
