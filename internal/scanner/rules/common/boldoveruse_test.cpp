/*
 * Tests the bold-overuse rule through the shared rule test helpers. One test checks how many bold
 * spans in a paragraph are needed for a finding and which confidence each count gives. One checks
 * the fragment text: the first three spans, a "(+N more)" suffix, and cutting long spans at byte
 * limits without splitting a character. One checks what counts as a paragraph and as a span: blank
 * lines, structural lines, fences, inline code and line feeds inside spans.
 */
#include "internal/scanner/rules/common/boldoveruse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A prose paragraph "Wir nutzen **w1**, **w2**, ... hier." with n spans.
std::string Paragraph(int n) {
  // "Wir nutzen " is 11 bytes, so the first span always starts at offset 11 and "**w1**" is 6
  // bytes long.
  std::string text = "Wir nutzen ";
  for (int i = 1; i <= n; ++i) text += "**w" + std::to_string(i) + "**, ";
  return text + "hier.";
}

// The table pins the thresholds: 2 spans give nothing, 3 to 4 give low, 5 to 6 give medium, and 7
// gives high.
TEST(BoldOveruseTest, ConfidenceBySpanCount) {
  const BoldOveruse rule;
  struct Case {
    int spans;
    bool want_finding;
    Confidence want;
  };
  const Case cases[] = {
      {2, false, Confidence::kLow},   {3, true, Confidence::kLow},    {4, true, Confidence::kLow},
      {5, true, Confidence::kMedium}, {6, true, Confidence::kMedium}, {7, true, Confidence::kHigh},
  };
  for (const Case& c : cases) {
    std::vector<scanner::Finding> findings = ScanOf(rule, Paragraph(c.spans));
    if (!c.want_finding) {
      EXPECT_THAT(findings, IsEmpty()) << c.spans;
      continue;
    }
    // A paragraph yields a single finding however many spans it holds.
    ASSERT_EQ(findings.size(), 1u) << c.spans;
    const scanner::Finding& f = findings[0];
    EXPECT_EQ(f.Confidence, c.want) << c.spans;
    EXPECT_EQ(f.Offset, 11) << "the first span's first asterisk";
    // The finding covers only the first span, "**w1**", not the whole run of spans.
    EXPECT_EQ(f.Length, 6);
    // The span count is passed as the one description argument, as a 64-bit integer.
    EXPECT_EQ(f.DescriptionArgs, std::vector<format::Arg>{std::int64_t{c.spans}});
    EXPECT_EQ(f.Description, "Paragraph contains " + std::to_string(c.spans) +
                                 " bold-formatted spans \u2014 AI models over-apply bold to emphasise key terms");
  }
}

TEST(BoldOveruseTest, Fragment) {
  const BoldOveruse rule;
  EXPECT_EQ(ScanOf(rule, Paragraph(3))[0].TextFragment, "**w1**, **w2**, **w3**");
  // Only three spans are listed; a fourth span becomes "(+1 more)" rather than being shown.
  EXPECT_EQ(ScanOf(rule, Paragraph(4))[0].TextFragment, "**w1**, **w2**, **w3**, (+1 more)");
  // A span over 60 bytes is cut after at most 60 bytes, at the last
  // character boundary: here before the "ü" that byte 60 falls into.
  struct Case {
    std::string span;
    std::string shown;
  };
  // Worked bytes: "**" plus 57 'a' is 59 bytes, so the two-byte "ü" straddles the limit and is
  // dropped; with 56 'a' the first "ü" ends at byte 60 and stays; 61 ASCII bytes lose only their
  // last "*".
  const Case cases[] = {
      {"**" + std::string(57, 'a') + "\u00fc\u00fc**", "**" + std::string(57, 'a') + "..."},
      {"**" + std::string(56, 'a') + "\u00fc\u00fc**", "**" + std::string(56, 'a') + "\u00fc..."},
      {"**" + std::string(56, 'a') + "**", "**" + std::string(56, 'a') + "**"},  // exactly 60 bytes
      {"**" + std::string(57, 'a') + "**", "**" + std::string(57, 'a') + "*..."},
  };
  for (const Case& c : cases) {
    // Two short spans are appended so every case reaches the three-span minimum.
    std::vector<scanner::Finding> findings = ScanOf(rule, c.span + " **b** **c**");
    ASSERT_EQ(findings.size(), 1u) << c.span;
    // The following spans keep the ", " separator after the shortened first span.
    EXPECT_EQ(findings[0].TextFragment, c.shown + ", **b**, **c**") << c.span;
  }
}

// Each Hit lists rule id, confidence, offset, length and fragment; an empty list means the text
// has no paragraph with three spans.
TEST(BoldOveruseTest, WhatIsAParagraphAndASpan) {
  const BoldOveruse rule;
  struct Case {
    const char* name;
    const char* text;
    std::vector<Hit> want;
  };
  // Offsets in the positive cases are checked by hand: "Erst " is 5 bytes, "Prosa\n```\n" is 10,
  // "Die " is 4, and "**a\nb**" is 7 bytes because the line feed counts.
  const std::vector<Case> cases = {
      {"spans over two paragraphs", "Ein **a** und **b**.\n\nDann **c**.", {}},
      {"blank line of spaces separates", "Ein **a** und **b**.\n \t\nDann **c**.", {}},
      {"structural lines belong to no paragraph",
       "# Titel **a**\n- **b** Punkt\n| **c** | **d** |\n---\n1. **e**\n<!-- page 2 -->\n**f** Text",
       {}},
      {"structural line ends the paragraph", "**a** und **b**\n- Punkt\n**c** weiter", {}},
      {"no span without a word after the opening", "** a** und **** sowie **b** und **c**", {}},
      {"spans run across line feeds",
       "Erst **a\nb** dann **c** und **d**",
       {{"bold-overuse", Confidence::kLow, 5, 7, "**a\nb**, **c**, **d**"}}},
      {"paragraph starting in a fence is skipped", "```\n**a** **b** **c**\n```", {}},
      {"paragraph starting in inline code is skipped", "`x` **a** **b** **c**", {}},
      {"prose running into a fence is scanned whole",
       "Prosa\n```\n**a** **b** **c**\n```",
       {{"bold-overuse", Confidence::kLow, 10, 5, "**a**, **b**, **c**"}}},
      {"bold inside German prose",
       "Die **Analyse** zeigt **drei** klare **Trends**.",
       {{"bold-overuse", Confidence::kLow, 4, 11, "**Analyse**, **drei**, **Trends**"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitsOf(rule, c.text), c.want) << c.name;
  }
}

}  // namespace
}  // namespace korvane::rules::common
