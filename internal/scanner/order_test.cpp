#include "internal/scanner/order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvane::scanner {
namespace {

// Every permutation of up to five findings, cycles of every length and
// fixed points among them, ends in the order asked for.
TEST(MoveIntoOrderTest, EveryPermutation) {
  for (std::size_t n = 0; n <= 5; ++n) {
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    do {
      std::vector<Finding> findings(n);
      for (std::size_t i = 0; i < n; ++i) findings[i].RuleID = scanner::SharedString("rule-" + std::to_string(i));
      std::vector<Keyed> sorted;
      for (std::size_t i : order) sorted.emplace_back(0, i);
      MoveIntoOrder(findings, sorted);
      std::vector<std::string> got, want;
      for (std::size_t i = 0; i < n; ++i) {
        got.emplace_back(findings[i].RuleID);
        want.push_back("rule-" + std::to_string(order[i]));
      }
      EXPECT_EQ(got, want) << ::testing::PrintToString(order);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

}  // namespace
}  // namespace korvane::scanner
