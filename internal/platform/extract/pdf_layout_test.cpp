/*
 * Tests RenderPages on synthetic pages whose words PageBuilder lays out with widths and heights
 * derived from the font size. Each test checks one rule: heading levels from sizes, bold runs,
 * paragraph gaps, list items, document-wide body size, and hyphen joins.
 */
#include "internal/platform/extract/pdf_layout.h"

#include <gtest/gtest.h>

namespace korvane::extract {
namespace {

// Lays out words left to right on lines, like a simple text layer.
class PageBuilder {
 public:
  // Starts a line at `top` (points) with this font size.
  PageBuilder& Line(double top, double size, std::initializer_list<std::pair<const char*, bool>> words) {
    double x = 72;
    for (auto [text, bold] : words) {
      // Each byte of text counts as half the font size wide, so "Title" at 24 pt is 60 points.
      double width = size * 0.5 * static_cast<double>(std::string_view(text).size());
      // The bottom is top plus size, so a line's height equals its font size.
      words_.push_back({text, x, top, x + width, top + size, size, bold, true});
      x += width + size * 0.3;
    }
    return *this;
  }
  PageWords Build() const { return words_; }

 private:
  PageWords words_;
};

TEST(RenderPagesTest, HeadingsByFontSizeAgainstBodyText) {
  PageWords page = PageBuilder()
                       .Line(50, 24, {{"Title", true}})
                       .Line(90, 16, {{"Section", true}, {"one", true}})
                       .Line(120, 13, {{"Sub", false}})
                       .Line(150, 11, {{"Body", false}, {"text", false}, {"here.", false}})
                       .Line(163, 11, {{"More", false}, {"body.", false}})
                       .Build();
  // Body size is 11 (27 bytes against 6 for the title). Sizes of at least 12.65 (11 × 1.15) become
  // headings: 24, 16 and 13 give levels 1 to 3. The gap from 161 down to 163 is under 6.6 (0.6 ×
  // 11), so the two body lines join.
  EXPECT_EQ(RenderPages({page})[0], "# Title\n\n## Section one\n\n### Sub\n\nBody text here. More body.");
}

TEST(RenderPagesTest, BoldRunsAndParagraphGaps) {
  PageWords page = PageBuilder()
                       .Line(100, 11, {{"A", false}, {"very", true}, {"bold", true}, {"claim.", false}})
                       .Line(113, 11, {{"Still", false}, {"the", false}, {"same.", false}})
                       .Line(140, 11, {{"New", true}})
                       .Line(153, 11, {{"paragraph", true}, {"here.", false}})
                       .Build();
  // The gap from 111 to 113 keeps one paragraph, and the gap from 124 to 140 (16 > 6.6) starts
  // another. The bold run carries across the line break.
  EXPECT_EQ(RenderPages({page})[0], "A **very bold** claim. Still the same.\n\n**New paragraph** here.");
}

TEST(RenderPagesTest, BulletsBecomeListItems) {
  PageWords page = PageBuilder()
                       .Line(100, 11, {{"Points:", false}})
                       .Line(113, 11, {{"•", false}, {"first", false}})
                       .Line(126, 11, {{"•", false}, {"second", false}})
                       .Line(139, 11, {{"goes", false}, {"on", false}})
                       .Build();
  // A non-bullet line with a small gap continues the open list item, and adjacent items are joined
  // by one newline.
  EXPECT_EQ(RenderPages({page})[0], "Points:\n\n- first\n- second goes on");
}

TEST(RenderPagesTest, BodySizeIsTakenOverTheWholeDocument) {
  // Page 2 holds only large text; it is a heading because page 1 sets the
  // body size.
  PageWords first =
      PageBuilder().Line(100, 10, {{"plenty", false}, {"of", false}, {"body", false}, {"text", false}}).Build();
  PageWords second = PageBuilder().Line(100, 18, {{"Chapter", false}}).Build();
  // Alone, page 2's 18 pt would be its body size. Across the document, 10 pt has 20 bytes against
  // 8, and 18 ≥ 11.5 makes it level 1. The empty page gives "".
  auto pages = RenderPages({first, second, {}});
  EXPECT_EQ(pages[1], "# Chapter");
  EXPECT_EQ(pages[2], "");
}

TEST(RenderPagesTest, HyphenatedLineEndJoinsTheWord) {
  PageWords page =
      PageBuilder().Line(100, 11, {{"Zusammen-", false}}).Line(113, 11, {{"arbeit", false}, {"und", false}}).Build();
  // The hyphen follows a letter and the next word starts a line, so no space is inserted.
  EXPECT_EQ(RenderPages({page})[0], "Zusammen-arbeit und");
}

}  // namespace
}  // namespace korvane::extract
