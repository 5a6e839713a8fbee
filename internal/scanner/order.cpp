/*
 * Rearranges findings in place by following each cycle of the permutation in `sorted`. It holds
 * one finding aside per cycle and marks every filled place as pointing at itself.
 */
#include "internal/scanner/order.h"

namespace korvane::scanner {

void MoveIntoOrder(std::vector<Finding>& findings, std::vector<Keyed> sorted) {
  // A place that holds its finding points at itself.
  for (std::size_t start = 0; start < sorted.size(); ++start) {
    if (sorted[start].second == start) continue;
    Finding moving = std::move(findings[start]);
    std::size_t at = start;
    // With seconds {2, 0, 1}: finding 0 is set aside, place 0 takes finding 2, place 2 takes
    // finding 1, and place 1 gets the saved finding.
    for (std::size_t from = sorted[at].second; from != start; from = sorted[at].second) {
      findings[at] = std::move(findings[from]);
      sorted[at].second = at;
      at = from;
    }
    findings[at] = std::move(moving);
    sorted[at].second = at;
  }
}

}  // namespace korvane::scanner
