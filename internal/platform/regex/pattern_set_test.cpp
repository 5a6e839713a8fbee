#include "internal/platform/regex/pattern_set.h"

#include <gtest/gtest.h>

namespace korvane::regex {
namespace {

TEST(PatternSetTest, FlagsThePatternsThatMatch) {
  const PatternSet set({"(?i)hope this helps", R"((?i)\bals\s+ki\b)", "turn\\d+search", "nie"});
  EXPECT_EQ(set.Matching("I HOPE THIS HELPS. Als KI kann ich..."), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(set.Matching(""), (std::vector<bool>{false, false, false, false}));
  // Word boundaries and invalid bytes behave as in a single pattern.
  EXPECT_EQ(set.Matching("alsxki \xff turn0search1"), (std::vector<bool>{false, false, true, false}));
}

}  // namespace
}  // namespace korvane::regex
