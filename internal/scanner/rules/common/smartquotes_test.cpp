#include "internal/scanner/rules/common/smartquotes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SmartQuotesTest, EnglishQuotesOnlyRowByRow) {
  const SmartQuotes rule;
  // Findings come row by row: the right double quote before the left
  // single quote, whatever their positions.
  EXPECT_THAT(HitsOf(rule, "\u2018so\u2019 und \u201cdas\u201d"),
              ElementsAre(Hit{"right-double-quote", Confidence::kMedium, 19, 3, "\u201d"},
                          Hit{"left-single-quote", Confidence::kLow, 0, 3, "\u2018"}));
}

TEST(SmartQuotesTest, GermanQuotesGiveNothing) {
  const SmartQuotes rule;
  EXPECT_THAT(HitsOf(rule, "Er sagte \u201eja\u201c und \u201aso\u2019, \u00abnein\u00bb."), IsEmpty());
  EXPECT_THAT(HitsOf(rule, "Code: `\u201dx\u201d`"), IsEmpty());
}

}  // namespace
}  // namespace korvane::rules::common
