#ifndef KORVANE_INTERNAL_SCANNER_ORDER_H_
#define KORVANE_INTERNAL_SCANNER_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "internal/scanner/scanner.h"

namespace korvane::scanner {

// A finding's sort key and its position in its list.
using Keyed = std::pair<std::int64_t, std::size_t>;

// Puts the findings into the order of `sorted`, their keys after a sort:
// sorted[i].second is the position of the finding that belongs at i.
// Findings are large records, so a sort orders their keys, and then each
// finding moves once at most, along the permutation's cycles, without a
// second list of findings.
void MoveIntoOrder(std::vector<Finding>& findings, std::vector<Keyed> sorted);

}  // namespace korvane::scanner

#endif  // KORVANE_INTERNAL_SCANNER_ORDER_H_
