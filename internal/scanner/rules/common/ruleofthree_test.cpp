/*
 * Tests the rule-of-three rule by building texts of bullet lists and scanning them. It checks when
 * a single finding appears and how its confidence follows the share of lists with exactly three
 * items. It also checks the finding's fields and how each list's first item is cut and quoted in
 * the fragment. Finally it checks where a list starts and ends.
 */
#include "internal/scanner/rules/common/ruleofthree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::IsEmpty;

// A bullet list of n items followed by a prose line that ends it.
std::string List(int n, const std::string& first = "- eins") {
  // The first item is used as given, so a caller can pass an indented item or another marker.
  std::string text = first + "\n";
  // Starts at 1 because the first item is already written: List(3) gives "- eins", then two "-
  // weiter" lines.
  for (int i = 1; i < n; ++i) text += "- weiter\n";
  // The prose line closes the list, so lists built one after another never run together.
  return text + "Text\n";
}

// Each size becomes one list closed by its own "Text" line: Lists({3, 2}) holds one three-item
// list and one two-item list.
std::string Lists(std::initializer_list<int> sizes) {
  std::string text;
  for (int n : sizes) text += List(n);
  return text;
}

TEST(RuleOfThreeTest, ConfidenceByShare) {
  const RuleOfThree rule;
  struct Case {
    const char* name;
    std::string text;
    bool want_finding;
    Confidence want;
  };
  // The share is the count of three-item lists over all lists. For example, {3, 3, 3, 3, 2} is 4
  // of 5 (80%) and expects medium, while {3, 3, 2, 2} is 2 of 4 (50%) and expects nothing.
  const std::vector<Case> cases = {
      {"two lists", Lists({3, 3}), false, Confidence::kLow},
      {"one three-item list of three", Lists({3, 2, 4}), false, Confidence::kLow},
      {"two of three", Lists({3, 3, 2}), true, Confidence::kLow},
      {"three of five", Lists({3, 3, 3, 2, 2}), true, Confidence::kLow},
      {"two of four", Lists({3, 3, 2, 2}), false, Confidence::kLow},
      {"four of five", Lists({3, 3, 3, 3, 2}), true, Confidence::kMedium},
      {"five of six", Lists({3, 3, 3, 3, 3, 2}), true, Confidence::kHigh},
      {"five of seven", Lists({3, 3, 3, 3, 3, 2, 2}), true, Confidence::kMedium},
  };
  for (const Case& c : cases) {
    std::vector<scanner::Finding> findings = ScanOf(rule, c.text);
    // Texts below the share, or with too few lists such as two of two, must give no finding at
    // all.
    if (!c.want_finding) {
      EXPECT_THAT(findings, IsEmpty()) << c.name;
      continue;
    }
    // All lists of one text are summed into one finding, never one finding per list.
    ASSERT_EQ(findings.size(), 1u) << c.name;
    EXPECT_EQ(findings[0].Confidence, c.want) << c.name;
  }
}

TEST(RuleOfThreeTest, FindingFields) {
  const RuleOfThree rule;
  // "Vorwort\n" is 8 bytes, which moves the first list to offset 8.
  std::vector<scanner::Finding> findings = ScanOf(rule, "Vorwort\n" + Lists({3, 3, 3, 3, 3, 2, 2, 2}));
  ASSERT_EQ(findings.size(), 1u);
  const scanner::Finding& f = findings[0];
  EXPECT_EQ(f.RuleID, "rule-of-three");
  // 5 of 8 is 62.5%; the description prints it as 62, while the argument keeps 62.5.
  EXPECT_EQ(f.Description,
            "5 of 8 lists have exactly 3 items (62%) \u2014 AI models have a strong bias towards groups of three");
  EXPECT_EQ(f.DescriptionArgs, (std::vector<format::Arg>{std::int64_t{5}, std::int64_t{8}, 62.5}));
  // Only three first items are quoted; the other two of the five are folded into "(+2 more)".
  EXPECT_EQ(f.TextFragment, "3-item lists starting with: \"- eins\", \"- eins\", \"- eins\", (+2 more)");
  // Offset 8 and length 6 span "- eins", the first item of the first three-item list.
  EXPECT_EQ(f.Offset, 8);
  EXPECT_EQ(f.Length, 6);
  EXPECT_EQ(f.Confidence, Confidence::kLow);
}

TEST(RuleOfThreeTest, FirstItemIsCutAt50BytesAndQuoted) {
  const RuleOfThree rule;
  const std::string first = "  - " + std::string(47, 'a') + "\u00e4b";
  // The text holds an indented three-item list, a numbered three-item list and a two-item list, so
  // 2 of 3 lists count.
  std::vector<scanner::Finding> findings = ScanOf(rule, List(3, first) + "1. \"x\"\\y\n2. b\n3. c\nText\n" + List(2));
  ASSERT_EQ(findings.size(), 1u);
  // 50 bytes end inside "ä"; the broken byte is quoted as \xc3.
  EXPECT_EQ(findings[0].TextFragment,
            "3-item lists starting with: \"- " + std::string(47, 'a') + "\\xc3...\", \"1. \\\"x\\\"\\\\y\"");
  // The expected span starts at 0 and is two bytes shorter than the indented first line.
  EXPECT_EQ(findings[0].Offset, 0);
  EXPECT_EQ(findings[0].Length, static_cast<std::int64_t>(first.size()) - 2);
}

TEST(RuleOfThreeTest, ListBoundaries) {
  const RuleOfThree rule;
  struct Case {
    const char* name;
    std::string list;  // followed by five three-item lists
    bool is_three;     // whether this list has exactly three items
  };
  const std::vector<Case> cases = {
      {"blank line inside", "- a\n\n- b\n- c\nText\n", true},
      {"page marker inside", "- a\n<!-- page 2 -->\n- b\n- c\nText\n", true},
      {"indented continuation", "- a\n  mehr\n- b\n\tnoch\n- c\nText\n", true},
      {"paragraph line ends it", "- a\nText\n- b\n- c\nText\n", false},
      {"heading ends it", "- a\n- b\n# Titel\n- c\nText\n", false},
      {"numbered item splits", "- a\n- b\n- c\n1. d\nText\n", true},
      {"nested item of the same kind adds", "- a\n  - a1\n- b\nText\n", true},
      {"nested item of the other kind splits", "- a\n  1. a1\n- b\n- c\nText\n", false},
      {"marker without text is no item", "- a\n- b\n-\n- c\nText\n", false},
      {"in a fence", "```\n- a\n- b\n- c\n```\n", true},
  };
  for (const Case& c : cases) {
    // The case list comes first, then five three-item lists, so the count is 6 if the case list
    // has exactly three items, else 5.
    std::vector<scanner::Finding> findings = ScanOf(rule, c.list + Lists({3, 3, 3, 3, 3}));
    ASSERT_EQ(findings.size(), 1u) << c.name;
    const auto three_item_lists = std::get<std::int64_t>(findings[0].DescriptionArgs[0]);
    EXPECT_EQ(three_item_lists, c.is_three ? 6 : 5) << c.name;
  }
}

}  // namespace
}  // namespace korvane::rules::common
