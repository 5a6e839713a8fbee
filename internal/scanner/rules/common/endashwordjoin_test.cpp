/*
 * Checks how the number of joins sets the confidence, which dashes count as joins, and how offsets
 * come out when bold markers stand before the dash.
 */
#include "internal/scanner/rules/common/endashwordjoin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each repetition adds one join, so n repetitions give n matches, each "t–W" of 5 bytes: one
// letter, the 3-byte dash, one letter.
std::string Joins(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "Ost\u2013West ";
  return text;
}

TEST(EnDashWordJoinTest, ConfidenceByCount) {
  const EnDashWordJoin rule;
  struct Case {
    int joins;
    std::size_t want_findings;
    Confidence want;
  };
  // Each case holds the join count, the expected number of findings and the confidence; a single
  // join is below the minimum of two and gives no finding.
  const Case cases[] = {
      {1, 0, Confidence::kLow},    {2, 2, Confidence::kLow},    {3, 3, Confidence::kLow},
      {4, 4, Confidence::kMedium}, {5, 5, Confidence::kMedium}, {6, 6, Confidence::kHigh},
  };
  for (const Case& c : cases) {
    std::vector<Hit> hits = HitsOf(rule, Joins(c.joins));
    ASSERT_EQ(hits.size(), c.want_findings) << c.joins;
    for (const Hit& h : hits) {
      EXPECT_EQ(h.Confidence, c.want) << c.joins;
      EXPECT_EQ(h.TextFragment, "t\u2013W");
      EXPECT_EQ(h.Length, 5);
    }
  }
}

// The second hit starts at byte 14: a, b and c take 1 byte each, the two dashes 3 each, and " und
// " 5.
TEST(EnDashWordJoinTest, WhatCountsAsAJoin) {
  const EnDashWordJoin rule;
  // Letter, dash, letter, dash, letter is one match: matches do not overlap.
  EXPECT_THAT(HitsOf(rule, "a\u2013b\u2013c und x\u2013y"),
              ElementsAre(Hit{"en-dash-word-join", Confidence::kLow, 0, 5, "a\u2013b"},
                          Hit{"en-dash-word-join", Confidence::kLow, 14, 5, "x\u2013y"}));
  EXPECT_THAT(HitsOf(rule, "1990\u20132000, 3\u20134, Ost \u2013 West, Ost\u2013 West"), IsEmpty());
  // The two joins inside code are left out, which leaves e–f alone, below the minimum of two.
  EXPECT_THAT(HitsOf(rule, "`a\u2013b` und `c\u2013d` und e\u2013f"), IsEmpty());
}

TEST(EnDashWordJoinTest, BoldWordBeforeTheDash) {
  const EnDashWordJoin rule;
  // The closing marker stands between the letter and the dash; the match
  // starts at the bold word's last letter and its length covers "**".
  EXPECT_THAT(HitsOf(rule, "**Nord**\u2013S\u00fcd und Ost\u2013West"),
              ElementsAre(Hit{"en-dash-word-join", Confidence::kLow, 5, 7, "d\u2013S"},
                          Hit{"en-dash-word-join", Confidence::kLow, 22, 5, "t\u2013W"}));
}

}  // namespace
}  // namespace korvane::rules::common
