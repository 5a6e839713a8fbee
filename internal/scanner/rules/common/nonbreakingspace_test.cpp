/*
 * Checks that the non-breaking space after "10" is reported at byte 2 with byte length 2. The one
 * inside the backtick code span gives no finding.
 */
#include "internal/scanner/rules/common/nonbreakingspace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;

TEST(NonBreakingSpaceTest, TwoByteCharacterOutsideCode) {
  const NonBreakingSpace rule;
  EXPECT_THAT(HitsOf(rule, "10\u00a0km und `5\u00a0m`"),
              ElementsAre(Hit{"non-breaking-space", Confidence::kMedium, 2, 2, "\u00a0"}));
}

}  // namespace
}  // namespace korvane::rules::common
