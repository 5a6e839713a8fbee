/*
 * Tests the colon-bullet rule. It checks the hand-off-count thresholds and the offset, length and
 * fragment of each finding. It also checks which candidate lines count as hand-offs, how an
 * unclosed fence silences the rest of the text, and how long lines are cut.
 */
#include "internal/scanner/rules/common/colonbulletcascade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::IsEmpty;

// One hand-off: a prose line ending in a colon and a two-item list.
const std::string kHandoff = "Die folgenden Punkte sind wichtig:\n- Erstens\n- Zweitens\n\n";

// Repeats the same valid hand-off `n` times; each copy ends in a blank line, so copies never
// merge.
std::string Handoffs(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += kHandoff;
  return text;
}

TEST(ColonBulletCascadeTest, ConfidenceByHandoffCount) {
  const ColonBulletCascade rule;
  struct Case {
    int handoffs;
    Confidence want;
  };
  const Case cases[] = {{3, Confidence::kLow},
                        {4, Confidence::kLow},
                        {5, Confidence::kMedium},
                        {7, Confidence::kMedium},
                        {8, Confidence::kHigh}};
  // Two hand-offs are below the minimum of three, so nothing is reported.
  EXPECT_THAT(ScanOf(rule, Handoffs(2)), IsEmpty());
  for (const Case& c : cases) {
    std::vector<scanner::Finding> findings = ScanOf(rule, Handoffs(c.handoffs));
    ASSERT_EQ(findings.size(), static_cast<std::size_t>(c.handoffs));
    for (std::size_t i = 0; i < findings.size(); ++i) {
      const scanner::Finding& f = findings[i];
      EXPECT_EQ(f.Confidence, c.want) << c.handoffs;
      // Each copy of kHandoff is the same size, so the i-th finding starts at i times its byte
      // size.
      EXPECT_EQ(f.Offset, static_cast<std::int64_t>(i * kHandoff.size()));
      // 34 is the byte length of "Die folgenden Punkte sind wichtig:", colon included.
      EXPECT_EQ(f.Length, 34);
      EXPECT_EQ(f.TextFragment, "Die folgenden Punkte sind wichtig:");
      EXPECT_EQ(f.DescriptionArgs, std::vector<format::Arg>{std::int64_t{c.handoffs}});
    }
  }
  EXPECT_EQ(ScanOf(rule, Handoffs(3))[0].Description,
            "Colon-bullet handoff found \u2014 3 such structures in this document; AI models default to this "
            "exposition shape");
}

TEST(ColonBulletCascadeTest, WhichLinesHandOver) {
  const ColonBulletCascade rule;
  struct Case {
    const char* name;
    std::string candidate;  // put in front of two valid hand-offs
    bool counts;
  };
  const std::vector<Case> cases = {
      {"plain", "Das sind die drei Gründe:\n- a\n", true},
      {"one blank line between", "Das sind die drei Gründe:\n\n- a\n", true},
      {"numbered list", "Das sind die drei Gründe:\n1. a\n", true},
      {"blanks and tabs after the colon", "Das sind die drei Gründe: \t\n- a\n", true},
      {"indented colon line", "  Das sind die Gründe:\n- a\n", true},
      {"two blank lines between", "Das sind die drei Gründe:\n\n\n- a\n", false},
      {"page marker between", "Das sind die drei Gründe:\n<!-- page 2 -->\n- a\n", false},
      {"two words before the colon", "Die Gründe:\n- a\n", false},
      {"colon line is a list item", "- Das sind die drei Gründe:\n- a\n", false},
      {"indented list item", "   * Das sind die drei Gründe:\n- a\n", false},
      {"colon line is a heading", "## Das sind die drei Gründe:\n- a\n", false},
      {"indented heading", "  # Das sind die drei Gründe:\n- a\n", false},
      {"carriage return after the colon", "Das sind die drei Gründe:\r\n- a\n", false},
      {"marker alone", "Das sind die drei Gründe:\n-\n", false},
      {"no list follows", "Das sind die drei Gründe:\nText\n", false},
      {"colon line at the end", "Das sind die drei Gründe:", false},
      {"inside a fence", "```\nDas sind die drei Gründe:\n- a\n~~~\n", false},
  };
  for (const Case& c : cases) {
    // The candidate plus two valid hand-offs makes three if it counts. If not, only two remain,
    // which is below the minimum, so the expected total is three or zero.
    std::vector<scanner::Finding> findings = ScanOf(rule, c.candidate + "\n" + Handoffs(2));
    EXPECT_EQ(findings.size(), c.counts ? 3u : 0u) << c.name;
  }
}

TEST(ColonBulletCascadeTest, FenceStateAndFragment) {
  const ColonBulletCascade rule;
  // An unclosed fence turns the rest of the text off.
  EXPECT_THAT(ScanOf(rule, Handoffs(2) + "```\n" + Handoffs(3)), IsEmpty());
  // The fragment keeps indentation and colon and is cut at 100 characters.
  std::string line = "  " + std::string(50, 'x') + " \u00e4 " + std::string(60, 'y') + ":";
  std::vector<scanner::Finding> findings = ScanOf(rule, line + "\n- a\n" + Handoffs(2));
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].Offset, 0);
  EXPECT_EQ(findings[0].Length, static_cast<std::int64_t>(line.size()));
  EXPECT_EQ(findings[0].TextFragment, "  " + std::string(50, 'x') + " \u00e4 " + std::string(45, 'y') + "...");
}

}  // namespace
}  // namespace korvane::rules::common
