/*
 * Checks that U+2212 is reported and the ASCII hyphen-minus is not. The sign starts at byte 10 and
 * is 3 bytes long, so offsets and lengths are bytes, not characters.
 */
#include "internal/scanner/rules/common/minussign.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;

TEST(MinusSignTest, MathematicalMinusOnly) {
  const MinusSign rule;
  EXPECT_THAT(HitsOf(rule, "Es wurden \u22125 \u00b0C und -3 \u00b0C gemessen."),
              ElementsAre(Hit{"minus-sign", Confidence::kMedium, 10, 3, "\u2212"}));
}

}  // namespace
}  // namespace korvane::rules::common
