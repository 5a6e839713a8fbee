/*
 * Tests ParseStructure and Structure::Locate on small Markdown-like texts: which page, heading,
 * level and section text an offset gets, and which lines count as headings or page markers. They
 * also cover how fenced blocks hide headings but not markers, and how empty, plain and overflowing
 * inputs behave.
 */
#include "internal/analysis/structure.h"

#include <gtest/gtest.h>

namespace korvane::analysis {
namespace {

// The byte offset of the first occurrence of needle in text.
std::int64_t At(std::string_view text, std::string_view needle) { return static_cast<std::int64_t>(text.find(needle)); }

Structure Parse(std::string_view text) { return ParseStructure(textutil::ScanText(text)); }

TEST(StructureTest, PagesHeadingsAndSections) {
  const std::string text = "Vorwort hier\n<!-- page 1 -->\n# Title\nZweite Zeile\n## Sub\nDritte Zeile";
  Structure s = Parse(text);

  Location first = s.Locate(At(text, "Vorwort"));
  EXPECT_EQ(first.Page, 0);
  EXPECT_EQ(first.Heading, "");
  EXPECT_EQ(first.HeadingLevel, 0);
  // The text before "# Title", marker line included, forms a section with no heading that starts
  // at 0.
  EXPECT_EQ(first.SectionText.view(), "Vorwort hier\n<!-- page 1 -->\n");

  Location second = s.Locate(At(text, "Zweite"));
  // "Zweite" lies after the marker line at offset 13, so page 1 holds.
  EXPECT_EQ(second.Page, 1);
  EXPECT_EQ(second.Heading, "Title");
  EXPECT_EQ(second.HeadingLevel, 1);
  // The Title section stops where "## Sub" starts, because any following heading ends a section.
  EXPECT_EQ(second.SectionText.view(), "# Title\nZweite Zeile\n");

  Location last = s.Locate(At(text, "Dritte"));
  EXPECT_EQ(last.Page, 1);
  EXPECT_EQ(last.Heading, "Sub");
  EXPECT_EQ(last.HeadingLevel, 2);
  EXPECT_EQ(last.SectionText.view(), "## Sub\nDritte Zeile");

  // Out-of-range offsets take the first and the last region.
  EXPECT_EQ(s.Locate(-5).Page, 0);
  // An offset of 1 << 20 is far past the end of the text and lands in the last region.
  EXPECT_EQ(s.Locate(1 << 20).Heading, "Sub");
}

TEST(StructureTest, MarkerLinesAreNeverHeadings) {
  const std::string text = "# A\neins\n## Kapitel <!-- page 4 -->\nzwei";
  Structure s = Parse(text);
  Location loc = s.Locate(At(text, "zwei"));
  // The "## Kapitel" line holds a marker, so it only turns the page to 4, and the section of "A"
  // runs on to the end of the text.
  EXPECT_EQ(loc.Page, 4);
  EXPECT_EQ(loc.Heading, "A");
  EXPECT_EQ(loc.SectionText.view(), text);
}

TEST(StructureTest, PageChangesAtTheStartOfTheMarkerLine) {
  const std::string text = "a\n<!-- page 2 -->\nb\n<!-- page 2 -->\nc\nvorher <!-- page 3 -->\nd";
  Structure s = Parse(text);
  // The second "page 2" marker changes nothing, and "vorher" already gets page 3 because the
  // region starts at its line's offset, ahead of the marker.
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
  // Seven hashes, no space after the hashes, or a leading space fail the pattern; a tab serves as
  // the separator, and trailing spaces, CR and closing hashes stay in the heading text.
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
    // "Text" is on a plain line, so it takes the heading the first line gave, or none.
    Location loc = Parse(text).Locate(At(text, "Text"));
    EXPECT_EQ(loc.Heading, c.heading) << c.line;
    EXPECT_EQ(loc.HeadingLevel, c.level) << c.line;
  }
}

// A heading-shaped line in a fenced block is code (a shell prompt, a
// comment) and neither names nor ends a section; a page marker there still
// turns the page. Each text ends in the line "Ziel", which is located.
TEST(StructureTest, FencedBlocksHoldNoHeadings) {
  struct Case {
    std::string name, text, heading;
    std::int64_t level, page;
  };
  const Case cases[] = {
      {"prompt in a fence", "# Kapitel\n```\n# apt-get install mc vim\n```\nZiel", "Kapitel", 1, 0},
      {"heading after a fence", "# Kapitel\n```sh\n# root\n```\n## Danach\nZiel", "Danach", 2, 0},
      {"fence never closed", "# Kapitel\n```\n# root\n## Kein Titel\nZiel", "Kapitel", 1, 0},
      {"tilde fence, backticks inside", "# Kapitel\n~~~\n```\n# root\n~~~\nZiel", "Kapitel", 1, 0},
      {"indented fence", "# Kapitel\n  ````\n# root\n  ````\nZiel", "Kapitel", 1, 0},
      {"marker in a fence", "# Kapitel\n```\n# root\n<!-- page 2 -->\n# root\n```\nZiel", "Kapitel", 1, 2},
      {"inline code hides nothing", "# Kapitel\nmit `code`\n## Echt `x`\nZiel", "Echt `x`", 2, 0},
  };
  for (const Case& c : cases) {
    const Location loc = Parse(c.text).Locate(At(c.text, "Ziel"));
    EXPECT_EQ(loc.Heading, c.heading) << c.name;
    EXPECT_EQ(loc.HeadingLevel, c.level) << c.name;
    EXPECT_EQ(loc.Page, c.page) << c.name;
    // The level-1 cases open their section at the first line of the text, and since nothing in the
    // fence ended it, the section spans the whole text.
    if (c.level == 1) {
      EXPECT_EQ(loc.SectionText.view(), c.text) << c.name;  // nothing in the fence ended it
    }
  }
}

TEST(StructureTest, LevelTwoSectionEndsAtItsSubheading) {
  const std::string text = "## Zwei\nx\n### Drei\ny\n";
  // Sections end at the next heading of any level, so "### Drei" cuts "## Zwei" short instead of
  // nesting inside it.
  Location loc = Parse(text).Locate(At(text, "x"));
  EXPECT_EQ(loc.SectionText.view(), "## Zwei\nx\n");
}

TEST(StructureTest, DegenerateTexts) {
  // An empty text yields no regions, so Locate returns the default Location.
  Location empty = Parse("").Locate(0);
  EXPECT_EQ(empty.Page, 0);
  EXPECT_EQ(empty.Heading, "");
  EXPECT_TRUE(empty.SectionText.empty());

  const std::string plain = "nur\nText\n";
  // With no heading, the one section starts at 0 and runs to the end of the text.
  Location loc = Parse(plain).Locate(5);
  EXPECT_EQ(loc.Page, 0);
  EXPECT_EQ(loc.SectionText.view(), plain);

  const std::string huge = "<!-- page 99999999999999999999999 -->\nx";
  // The page number overflows int64 and saturates at its maximum.
  EXPECT_EQ(Parse(huge).Locate(At(huge, "x")).Page, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace korvane::analysis
