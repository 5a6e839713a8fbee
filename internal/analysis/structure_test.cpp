#include "internal/analysis/structure.h"

#include <gtest/gtest.h>

namespace korvane::analysis {
namespace {

std::int64_t At(std::string_view text, std::string_view needle) { return static_cast<std::int64_t>(text.find(needle)); }

Structure Parse(std::string_view text) { return ParseStructure(textutil::ScanText(text)); }

TEST(StructureTest, PagesHeadingsAndSections) {
  const std::string text = "Vorwort hier\n<!-- page 1 -->\n# Title\nZweite Zeile\n## Sub\nDritte Zeile";
  Structure s = Parse(text);

  Location first = s.Locate(At(text, "Vorwort"));
  EXPECT_EQ(first.Page, 0);
  EXPECT_EQ(first.Heading, "");
  EXPECT_EQ(first.HeadingLevel, 0);
  EXPECT_EQ(first.SectionText.view(), "Vorwort hier\n<!-- page 1 -->\n");

  Location second = s.Locate(At(text, "Zweite"));
  EXPECT_EQ(second.Page, 1);
  EXPECT_EQ(second.Heading, "Title");
  EXPECT_EQ(second.HeadingLevel, 1);
  EXPECT_EQ(second.SectionText.view(), "# Title\nZweite Zeile\n");

  Location last = s.Locate(At(text, "Dritte"));
  EXPECT_EQ(last.Page, 1);
  EXPECT_EQ(last.Heading, "Sub");
  EXPECT_EQ(last.HeadingLevel, 2);
  EXPECT_EQ(last.SectionText.view(), "## Sub\nDritte Zeile");

  // Out-of-range offsets take the first and the last region.
  EXPECT_EQ(s.Locate(-5).Page, 0);
  EXPECT_EQ(s.Locate(1 << 20).Heading, "Sub");
}

TEST(StructureTest, MarkerLinesAreNeverHeadings) {
  const std::string text = "# A\neins\n## Kapitel <!-- page 4 -->\nzwei";
  Structure s = Parse(text);
  Location loc = s.Locate(At(text, "zwei"));
  EXPECT_EQ(loc.Page, 4);
  EXPECT_EQ(loc.Heading, "A");
  EXPECT_EQ(loc.SectionText.view(), text);
}

TEST(StructureTest, PageChangesAtTheStartOfTheMarkerLine) {
  const std::string text = "a\n<!-- page 2 -->\nb\n<!-- page 2 -->\nc\nvorher <!-- page 3 -->\nd";
  Structure s = Parse(text);
  EXPECT_EQ(s.Locate(At(text, "b")).Page, 2);
  EXPECT_EQ(s.Locate(At(text, "c")).Page, 2);
  EXPECT_EQ(s.Locate(At(text, "vorher")).Page, 3);
  EXPECT_EQ(s.Locate(At(text, "d")).Page, 3);
}

TEST(StructureTest, WhatCountsAsAHeading) {
  struct Case {
    std::string line;
    std::string heading;
    std::int64_t level;
  };
  const Case cases[] = {
      {"####### sieben", "", 0},
      {"#Wort", "", 0},
      {" # eingerückt", "", 0},
      {"#\tWort", "Wort", 1},
      {"### Drei  ", "Drei  ", 3},
      {"## Mit CR\r", "Mit CR\r", 2},
      {"###### **Fett** #", "**Fett** #", 6},
  };
  for (const Case& c : cases) {
    const std::string text = c.line + "\nText";
    Location loc = Parse(text).Locate(At(text, "Text"));
    EXPECT_EQ(loc.Heading, c.heading) << c.line;
    EXPECT_EQ(loc.HeadingLevel, c.level) << c.line;
  }
}

TEST(StructureTest, LevelTwoSectionEndsAtItsSubheading) {
  const std::string text = "## Zwei\nx\n### Drei\ny\n";
  Location loc = Parse(text).Locate(At(text, "x"));
  EXPECT_EQ(loc.SectionText.view(), "## Zwei\nx\n");
}

TEST(StructureTest, DegenerateTexts) {
  Location empty = Parse("").Locate(0);
  EXPECT_EQ(empty.Page, 0);
  EXPECT_EQ(empty.Heading, "");
  EXPECT_TRUE(empty.SectionText.empty());

  const std::string plain = "nur\nText\n";
  Location loc = Parse(plain).Locate(5);
  EXPECT_EQ(loc.Page, 0);
  EXPECT_EQ(loc.SectionText.view(), plain);

  const std::string huge = "<!-- page 99999999999999999999999 -->\nx";
  EXPECT_EQ(Parse(huge).Locate(At(huge, "x")).Page, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace korvane::analysis
