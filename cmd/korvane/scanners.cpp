#include "cmd/korvane/scanners.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "internal/scanner/rules/common/all.h"
#include "internal/scanner/rules/german/all.h"
#include "internal/scanner/rules/swissgerman/swiss_german.h"

namespace korvane::cli {

std::vector<scanner::ScannerPtr> RegisteredScanners(std::string_view region) {
  // The order does not decide the run order: the selection is sorted by ID.
  std::vector<scanner::ScannerPtr> list = rules::german::All();
  std::ranges::move(rules::common::All(), std::back_inserter(list));
  if (region == "ch") list.push_back(std::make_shared<rules::swissgerman::SwissGerman>());
  return list;
}

}  // namespace korvane::cli
