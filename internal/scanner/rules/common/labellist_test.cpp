/*
 * Tests the LabelList rule on Markdown lists built from two fixed items, one in "Label: text" form
 * and one without. ScanOf and HitsOf run the rule on the text. The cases fix four things: the
 * confidence chosen from the share of labelled items, which item shapes count as labelled, where a
 * list block starts and ends, and how the reported fragment is cut. Each case expects either no
 * finding or exactly one finding.
 */
#include "internal/scanner/rules/common/labellist.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::IsEmpty;

// Counts as labelled: a capitalised short label, a colon, a blank, then capitalised text.
constexpr const char* kLabelled = "- Ziel: Das Projekt verbessert die Lage\n";
// Has no label, so it adds to the item count only.
constexpr const char* kPlain = "- ein einfacher Punkt ohne Etikett\n";

// Emits one line per flag, in order, each ending in a line feed; for example Block({true, false})
// gives the labelled line and then the plain one.
std::string Block(std::initializer_list<bool> labelled) {
  std::string text;
  for (bool l : labelled) text += l ? kLabelled : kPlain;
  return text;
}

TEST(LabelListTest, ConfidenceByRatio) {
  const LabelList rule;
  struct Case {
    const char* name;
    std::string text;
    std::int64_t want_labelled;  // 0: no finding
    std::int64_t want_items;
    std::int64_t want_percent;
    Confidence want;
  };
  // Expected results: 2 of 2 gives 100% high, 4 of 5 gives 80% high, 3 of 5 gives 60% medium, and
  // 2 of 5 gives 40% low. 2 of 6 (33%) and a lone item give nothing. The alternating block has 3
  // of 5 labelled, the same share as the medium case, yet it gives nothing because no two labelled
  // items are adjacent.
  const std::vector<Case> cases = {
      {"two of two", Block({true, true}), 2, 2, 100, Confidence::kHigh},
      {"four of five", Block({true, true, true, true, false}), 4, 5, 80, Confidence::kHigh},
      {"three of five", Block({true, true, true, false, false}), 3, 5, 60, Confidence::kMedium},
      {"two of five", Block({true, true, false, false, false}), 2, 5, 40, Confidence::kLow},
      {"two of six", Block({true, true, false, false, false, false}), 0, 0, 0, Confidence::kLow},
      {"one item", Block({true}), 0, 0, 0, Confidence::kLow},
      {"never side by side", Block({true, false, true, false, true}), 0, 0, 0, Confidence::kLow},
  };
  for (const Case& c : cases) {
    std::vector<scanner::Finding> findings = ScanOf(rule, c.text);
    if (c.want_labelled == 0) {
      EXPECT_THAT(findings, IsEmpty()) << c.name;
      continue;
    }
    ASSERT_EQ(findings.size(), 1u) << c.name;
    const scanner::Finding& f = findings[0];
    EXPECT_EQ(f.Confidence, c.want) << c.name;
    // The arguments are, in order, the labelled count, the item count and the percent, all as
    // integers.
    EXPECT_EQ(f.DescriptionArgs, (std::vector<format::Arg>{c.want_labelled, c.want_items, c.want_percent})) << c.name;
    EXPECT_EQ(f.RuleID, "label-colon-list");
    EXPECT_EQ(f.DescriptionKey, "label-colon-list");
    EXPECT_EQ(f.ScannerID, "label-list");
  }
}

// Uses 29 labelled and then 21 plain items, 50 in all. The expected text reads 57%, and the
// confidence stays low, below the 60% that gives medium above.
TEST(LabelListTest, PercentIsCutNotRounded) {
  const LabelList rule;
  std::string text;
  for (int i = 0; i < 29; ++i) text += kLabelled;
  for (int i = 0; i < 21; ++i) text += kPlain;
  std::vector<scanner::Finding> findings = ScanOf(rule, text);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Description,
            "AI-style \"Label: description\" list pattern detected \u2014 29/50 items (57%) use label-colon structure");
  EXPECT_EQ(findings[0].Confidence, Confidence::kLow);
}

// The first item is always labelled. A labelled second item gives one finding with 2 labelled
// items, and an unlabelled one gives none. The cases accept a colon outside bold, an en or em dash
// as separator, numbered markers, labels of up to five words and umlauts. They reject a colon
// inside bold, six-word labels, lowercase text after the colon, years, table and figure captions,
// a missing blank after the colon, and labels over 51 characters.
TEST(LabelListTest, LabelForm) {
  const LabelList rule;
  struct Case {
    const char* item;  // the second item; the first is always labelled
    bool labelled;
  };
  const Case cases[] = {
      {"- **Ziel**: Das Projekt", true},
      {"- **Ziel:** Das Projekt", false},
      {"* Ziel \u2013 Das Projekt", true},
      {"+ Ziel\u2014 Das Projekt", true},
      {"1. Kosten/Nutzen: Beide", true},
      {"2) Ein Label aus fuenf Worten: Text", true},
      {"- Ein Label aus genau sechs Worten: Text", false},
      {"- Ziel: das Projekt", false},
      {"- 2023: Das Jahr", false},
      {"- Tabelle 1: \u00dcbersicht", false},
      {"- abb. 2: Verlauf", false},
      {"- FIGURE 3: Plot", false},
      {"- Ziel:Das Projekt", false},
      {"- \u00dcberblick: \u00c4hnliche Ans\u00e4tze", true},
      // 51 characters of label, umlauts counting one each, and then 52.
      {"- \u00c4bcdefghij Abcdefghij Abcdefghij Abcdefghij Abcdefg: Text", true},
      {"- \u00c4bcdefghij Abcdefghij Abcdefghij Abcdefghij Abcdefgh: Text", false},
      {"- **\u00c4bcdefghij Abcdefghij Abcdefghij Abcdefghij Abcdefg**   : Text", true},
  };
  for (const Case& c : cases) {
    // Builds a two-line block; each case line gets its own line feed.
    std::vector<scanner::Finding> findings = ScanOf(rule, std::string(kLabelled) + c.item + "\n");
    if (c.labelled) {
      ASSERT_EQ(findings.size(), 1u) << c.item;
      // The labelled count is compared as a 64-bit integer argument.
      EXPECT_EQ(findings[0].DescriptionArgs[0], format::Arg{std::int64_t{2}}) << c.item;
    } else {
      EXPECT_THAT(findings, IsEmpty()) << c.item;
    }
  }
}

// An expected Hit holds the rule id, confidence, offset, length and fragment. In these cases the
// length equals the byte size of the first item: 39 for the long item and 19 for "- Ziel: Das
// Projekt".
TEST(LabelListTest, Blocks) {
  const LabelList rule;
  struct Case {
    const char* name;
    std::string text;
    std::vector<Hit> want;
  };
  // Two adjacent labelled items, enough for a high finding on their own.
  const std::string two = Block({true, true});
  // Two items joined by one line feed and with no trailing one; in the first case the blank line
  // between the items is not kept in the fragment.
  const std::string fragment = "- Ziel: Das Projekt verbessert die Lage\n- Ziel: Das Projekt verbessert die Lage";
  const std::vector<Case> cases = {
      {"one blank line keeps the block",
       "- Ziel: Das Projekt verbessert die Lage\n\n- Ziel: Das Projekt verbessert die Lage\n",
       {{"label-colon-list", Confidence::kHigh, 0, 39, fragment}}},
      {"two blank lines end it", "- Ziel: Das Projekt\n\n\n- Ziel: Das Projekt\n", {}},
      {"prose line ends it", "- Ziel: Das Projekt\nText\n- Ziel: Das Projekt\n", {}},
      {"lone marker merged with its text",
       "Text\n-\n\nZiel: Das Projekt\n- Plan: Erst lesen\n",
       {{"label-colon-list", Confidence::kHigh, 5, 19, "- Ziel: Das Projekt\n- Plan: Erst lesen"}}},
      {"lone marker before an item closes the block", "- Ziel: Das Projekt\n- \n- Plan: Erst lesen\n", {}},
      {"marker with two blanks is a plain item", "- Ziel: Das Projekt\n-  \n- Plan: Erst lesen\n", {}},
      {"block in a fence is skipped", "```\n" + two + "```\n", {}},
      {"fragment takes three labelled items",
       two + two,
       {{"label-colon-list", Confidence::kHigh, 0, 39, fragment + "\n- Ziel: Das Projekt verbessert die Lage"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitsOf(rule, c.text), c.want) << c.name;
  }
}

// Each item has 8 bytes of "- Ziel: ", a 2-byte Ä and 100 x, so 110 bytes and 109 characters.
TEST(LabelListTest, LongItemIsCutAt80Characters) {
  const LabelList rule;
  const std::string item = "- Ziel: \u00c4" + std::string(100, 'x');
  std::vector<scanner::Finding> findings = ScanOf(rule, item + "\n" + item + "\n");
  ASSERT_EQ(findings.size(), 1u);
  // 8 + 1 + 71 = 80 characters are kept before the ellipsis; Ä counts as one character here.
  const std::string cut = "- Ziel: \u00c4" + std::string(71, 'x') + "...";
  EXPECT_EQ(findings[0].TextFragment, cut + "\n" + cut);
  // The length is the byte size of the first item only, not of the whole block.
  EXPECT_EQ(findings[0].Length, static_cast<std::int64_t>(item.size()));
}

}  // namespace
}  // namespace korvane::rules::common
