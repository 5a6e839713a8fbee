#include "internal/document/pdf/layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvane::extract {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// A run of a line: its text, whether bold, and the gap after it in ems.
struct Run {
  std::string text;
  bool bold = false;
  double gap = 0.3;
};

// Lays out runs left to right on lines, like a simple text layer: each
// character half an em wide, the box one em high.
class PageBuilder {
 public:
  // A line whose box's top is at `top` (points), in this font size.
  PageBuilder& Line(double top, double size, const std::vector<Run>& runs, double left = 72) {
    double x = left;
    for (const Run& run : runs) {
      const double width = size * 0.5 * static_cast<double>(run.text.size());
      words_.push_back({.text = run.text,
                        .left = x,
                        .top = top,
                        .right = x + width,
                        .bottom = top + size,
                        .baseline = top + size * 0.8,
                        .font_size = size,
                        .bold = run.bold});
      x += width + size * run.gap;
    }
    return *this;
  }
  // Words of body text, 11 points.
  PageBuilder& Text(double top, std::initializer_list<const char*> words, double left = 72) {
    std::vector<Run> runs;
    for (const char* w : words) runs.push_back({w});
    return Line(top, 11, runs, left);
  }
  PageBuilder& Add(Word w) {
    words_.push_back(std::move(w));
    return *this;
  }
  PageWords Build() const { return words_; }

 private:
  PageWords words_;
};

std::string Render(const PageBuilder& page) { return RenderPages({page.Build()})[0]; }

// A run whose baseline is at `baseline`, each character half an em wide.
Word OnBaseline(const std::string& text, double left, double size, double baseline) {
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return Word{.text = text,
              .left = left,
              .top = baseline - 0.8 * size,
              .right = left + 0.5 * size * static_cast<double>(characters),
              .bottom = baseline + 0.2 * size,
              .baseline = baseline,
              .font_size = size};
}

// --- Words --------------------------------------------------------------

// pdftotext's measure: a gap wider than 0.15 em parts two words. Kerned and
// overlapping pieces stay together; the narrowest justified space (a tight
// LaTeX line leaves 0.22 em) and the widest part.
TEST(RenderPagesTest, GapsWiderThanASixthOfAnEmPartWords) {
  struct Case {
    double gap;
    const char* want;
  };
  for (const Case& c : {Case{-0.05, "KISprachmodell"}, Case{0, "KISprachmodell"}, Case{0.05, "KISprachmodell"},
                        Case{0.12, "KISprachmodell"}, Case{0.2, "KI Sprachmodell"}, Case{0.22, "KI Sprachmodell"},
                        Case{3, "KI Sprachmodell"}}) {
    EXPECT_EQ(Render(PageBuilder().Line(100, 12, {{"KI", false, c.gap}, {"Sprachmodell"}})), c.want) << c.gap;
  }
}

TEST(RenderPagesTest, BoldRunEndsWhereTheBoldFontEnds) {
  PageBuilder page;
  page.Line(100, 11, {{"Produktivität", true, 0}, {":"}, {"Viele"}, {"Studien"}});
  EXPECT_EQ(Render(page), "**Produktivität**: Viele Studien");
}

// A raised footnote mark stays with the word before it; the text after it
// is a word of its own however close it follows (LaTeX sets the mark of a
// footnote's text right before the text).
TEST(RenderPagesTest, RaisedFootnoteMarkStaysWithItsWord) {
  PageBuilder page;
  page.Add(OnBaseline("Deutsch.", 72, 12, 110))
      .Add(OnBaseline("1", 120, 7, 106))
      .Add(OnBaseline("Für", 123.5, 12, 110));
  EXPECT_EQ(Render(page), "Deutsch.1 Für");
}

// A quote drawn between two words on one line, at baseline 100: `drop` ems
// below it, in `scale` times the line's size, `before` and `after` ems
// from the words beside it ("" after: the quote ends what is drawn).
struct QuoteCase {
  std::string drawn;
  double drop;
  double size = 10;
  double scale = 1;
  double before = 0.3;
  double after = -0.04;  // LaTeX kerns the opening quote to its word
  std::string prev = "ein";
  std::string next = "Zitat“";
};

std::string RenderQuote(const QuoteCase& c) {
  PageBuilder page;
  const Word prev = OnBaseline(c.prev, 72, c.size, 100);
  const double quote_size = c.size * c.scale;
  const Word quote = OnBaseline(c.drawn, prev.right + c.before * c.size, quote_size, 100 + c.drop * c.size);
  page.Add(prev).Add(quote);
  if (!c.next.empty()) {
    const Word next = OnBaseline(c.next, quote.right + c.after * c.size, c.size, 100);
    page.Add(next).Add(OnBaseline("folgt.", next.right + 0.3 * c.size, c.size, 100));
  }
  return Render(page);
}

// LaTeX's old font encoding draws „ as ” (or ’’) and ‚ as ’, lowered by
// about 0.58 em (0.55 in a 14 pt bold heading, 0.6 at 12 points): the page
// shows the opening quote, on the line, before its word. Shown alone (a
// table of quotes) it still is one.
TEST(RenderPagesTest, LoweredClosingQuoteIsTheOpeningQuoteThePageShows) {
  struct Case {
    QuoteCase quote;
    std::string want;
  };
  const Case cases[] = {
      {{.drawn = "”", .drop = 0.58}, "ein „Zitat“ folgt."},
      {{.drawn = "’’", .drop = 0.58}, "ein „Zitat“ folgt."},
      {{.drawn = "’", .drop = 0.58, .next = "Wort‘"}, "ein ‚Wort‘ folgt."},
      {{.drawn = "”", .drop = 0.55, .size = 14.35}, "ein „Zitat“ folgt."},
      {{.drawn = "”", .drop = 0.6, .size = 12}, "ein „Zitat“ folgt."},
      {{.drawn = "”", .drop = 0.58, .before = 0.3, .after = 0.25, .prev = "Zeichen:", .next = "“"},
       "Zeichen: „ “ folgt."},
      {{.drawn = "”", .drop = 0.58, .prev = "Zeichen:", .next = ""}, "Zeichen: „"},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderQuote(c.quote), c.want) << c.quote.drawn << " " << c.quote.drop;
}

// A glyph lowered less (the E of the TeX logo) or as far as the next line,
// a raised one, one set smaller (a subscript), one with no word beside it
// on its line, and other glyphs lowered alike are what they are.
TEST(RenderPagesTest, OtherRaisedOrLoweredGlyphsAreNoOpeningQuote) {
  const QuoteCase cases[] = {
      {.drawn = "”", .drop = 0},
      {.drawn = "”", .drop = 0.22},
      {.drawn = "”", .drop = 1.2},
      {.drawn = "”", .drop = -0.35},
      {.drawn = "”", .drop = 0.45, .scale = 0.7},
      {.drawn = "”", .drop = 0.58, .before = 3, .after = 3},
      {.drawn = "”", .drop = 0.58, .before = 3, .after = -10},  // the word after it stands left of it
      {.drawn = "“", .drop = 0.58},
      {.drawn = "1", .drop = 0.58},
      {.drawn = "’s", .drop = 0.58},
  };
  for (const QuoteCase& c : cases) {
    const std::string out = RenderQuote(c);
    EXPECT_THAT(out, AllOf(HasSubstr(c.drawn), Not(HasSubstr("„")), Not(HasSubstr("‚")))) << c.drawn << " " << c.drop;
  }
  EXPECT_EQ(RenderQuote({.drawn = "”", .drop = 0}), "ein ”Zitat“ folgt.");
}

// Fake bold and shadows draw the same text twice, a little apart.
TEST(RenderPagesTest, TextDrawnTwiceIsReadOnce) {
  PageBuilder page;
  page.Line(100, 11, {{"Sehr"}, {"wichtig"}}).Line(100.3, 11, {{"Sehr"}, {"wichtig"}}, 72.4);
  EXPECT_EQ(Render(page), "Sehr wichtig");
}

// --- Paragraphs ---------------------------------------------------------

TEST(RenderPagesTest, BoldRunsAndParagraphGaps) {
  PageBuilder page;
  page.Line(100, 11, {{"A"}, {"very", true}, {"bold", true}, {"claim."}})
      .Line(113, 11, {{"Still"}, {"the"}, {"same."}})
      .Line(140, 11, {{"New", true}})
      .Line(153, 11, {{"paragraph", true}, {"here."}});
  EXPECT_EQ(Render(page), "A **very bold** claim. Still the same.\n\n**New paragraph** here.");
}

// One-and-a-half or double spacing leaves more than half a line between the
// lines of a paragraph; only a gap beyond the document's usual one parts
// paragraphs.
TEST(RenderPagesTest, WrappedLinesOfWidelySpacedTextContinueTheirParagraph) {
  for (double pitch : {1.5, 2.0}) {
    PageBuilder page;
    double top = 100;
    for (int line = 0; line < 6; ++line, top += 11 * pitch) page.Text(top, {"Zeile", "eines", "Absatzes"});
    page.Text(top + 11, {"Neuer", "Absatz."});
    EXPECT_EQ(Render(page),
              "Zeile eines Absatzes Zeile eines Absatzes Zeile eines Absatzes Zeile eines Absatzes Zeile eines "
              "Absatzes Zeile eines Absatzes\n\nNeuer Absatz.")
        << pitch;
  }
}

// LaTeX parts paragraphs by indenting their first line, without a gap.
TEST(RenderPagesTest, IndentedFirstLineStartsAParagraph) {
  PageBuilder page;
  page.Text(100, {"Ende", "des", "ersten"})
      .Text(120, {"Absatzes."})
      .Text(140, {"Der", "zweite"}, 90)
      .Text(160, {"geht", "weiter."})
      .Text(180, {"Der", "dritte."}, 90);
  EXPECT_EQ(Render(page), "Ende des ersten Absatzes.\n\nDer zweite geht weiter.\n\nDer dritte.");
}

TEST(RenderPagesTest, HyphenatedLineEndJoinsTheWord) {
  PageBuilder page;
  page.Text(100, {"Zusammen-"}).Text(113, {"arbeit", "und", "Tä-"}).Text(126, {"tigkeit"});
  EXPECT_EQ(Render(page), "Zusammen-arbeit und Tä-tigkeit");
}

// WeasyPrint draws the margin boxes after the page's text: the running
// header is no part of the paragraph that ends the page.
TEST(RenderPagesTest, RunningHeaderDrawnAfterTheTextStandsApart) {
  PageBuilder page;
  page.Text(100, {"Die", "letzte", "Zeile", "der", "Seite."}).Line(40, 9, {{"Seite"}, {"2"}, {"von"}, {"9"}}, 400);
  EXPECT_EQ(Render(page), "Die letzte Zeile der Seite.\n\nSeite 2 von 9");
}

// --- Lists --------------------------------------------------------------

TEST(RenderPagesTest, BulletsBecomeListItems) {
  PageBuilder page;
  page.Text(100, {"Points:"}).Text(113, {"•", "first"}).Text(126, {"•", "second"}).Text(139, {"goes", "on"});
  EXPECT_EQ(Render(page), "Points:\n\n- first\n- second goes on");
}

// Wrapped lines of an item stand under its text, indented against its
// first line, whose marker stands further left.
TEST(RenderPagesTest, WrappedListItemContinuesUnderItsText) {
  PageBuilder page;
  page.Text(100, {"•"}, 72).Text(100, {"Ein", "langer", "Punkt"}, 90);
  page.Text(113, {"geht", "weiter."}, 90).Text(126, {"•"}, 72).Text(126, {"Kurz."}, 90);
  page.Text(150, {"Danach", "ein", "Absatz."}, 72);
  EXPECT_EQ(Render(page), "- Ein langer Punkt geht weiter.\n- Kurz.\n\nDanach ein Absatz.");
}

// WeasyPrint draws a page's list markers after its text.
TEST(RenderPagesTest, ListMarkersDrawnAfterTheTextGoBeforeTheirItems) {
  PageBuilder page;
  page.Text(100, {"Schritte:"})
      .Text(113, {"planen"}, 90)
      .Text(126, {"prüfen"}, 90)
      .Text(139, {"erste"}, 90)
      .Text(152, {"zweite"}, 90)
      .Text(113, {"1."}, 74)
      .Text(126, {"2."}, 74)
      .Text(139, {"•"}, 70)
      .Text(152, {"•"}, 70);
  EXPECT_EQ(Render(page), "Schritte:\n\n1. planen\n2. prüfen\n- erste\n- zweite");
}

// A number opens a list item only beside the item before or after it; a
// date that a line happens to begin with, and footnotes (smaller than the
// body text), stay text.
TEST(RenderPagesTest, NumberedLinesAreListItemsOnlyInASequence) {
  PageBuilder page;
  page.Text(100, {"1.", "eins"})
      .Text(113, {"2.", "zwei"})
      .Text(140, {"Das", "Treffen", "war", "am"})
      .Text(153, {"15.", "Januar", "im", "Schulhaus."})
      .Line(200, 8, {{"1."}, {"Erste"}, {"Fussnote."}})
      .Line(210, 8, {{"2."}, {"Zweite"}, {"Fussnote."}});
  EXPECT_EQ(
      Render(page),
      "1. eins\n2. zwei\n\nDas Treffen war am 15. Januar im Schulhaus.\n\n1. Erste Fussnote. 2. Zweite Fussnote.");
}

// --- Headings -----------------------------------------------------------

TEST(RenderPagesTest, HeadingsByFontSizeAgainstBodyText) {
  PageBuilder page;
  page.Line(50, 24, {{"Title", true}})
      .Line(90, 16, {{"Section", true}, {"one", true}})
      .Line(120, 13, {{"Sub"}})
      .Text(150, {"Body", "text", "here."})
      .Text(163, {"More", "body."});
  EXPECT_EQ(Render(page), "# Title\n\n## Section one\n\n### Sub\n\nBody text here. More body.");
}

TEST(RenderPagesTest, BodySizeIsTakenOverTheWholeDocument) {
  // Page 2 holds only large text; it is a heading because page 1 sets the
  // body size.
  PageWords first = PageBuilder().Text(100, {"plenty", "of", "body", "text"}).Build();
  PageWords second = PageBuilder().Line(100, 18, {{"Chapter"}}).Build();
  auto pages = RenderPages({first, second, {}});
  EXPECT_EQ(pages[1], "# Chapter");
  EXPECT_EQ(pages[2], "");
}

// A stylesheet that sets sections larger than chapters: the numbers tell
// the levels, and an unnumbered heading takes the level of the numbered
// ones of its size, or ranks below the larger sizes.
TEST(RenderPagesTest, HeadingNumbersGiveTheLevels) {
  PageBuilder page;
  page.Line(40, 24, {{"Titel"}})
      .Line(80, 15, {{"1"}, {"Einleitung"}})
      .Line(110, 16, {{"1.1"}, {"Frage"}})
      .Text(140, {"Der", "Text", "des", "ersten", "Kapitels", "ist", "der", "längste."})
      .Line(170, 15, {{"2."}, {"Methode"}})
      .Line(200, 16, {{"2.1"}, {"Ablauf"}})
      .Line(230, 13, {{"Nebenbei"}})
      .Text(260, {"Text."})
      .Line(290, 15, {{"Literatur"}});
  EXPECT_EQ(Render(page),
            "# Titel\n\n# 1 Einleitung\n\n## 1.1 Frage\n\nDer Text des ersten Kapitels ist der längste.\n\n# 2. "
            "Methode\n\n## 2.1 Ablauf\n\n### Nebenbei\n\n"
            "Text.\n\n# Literatur");
}

// One heading that begins with a number is no numbering ("3 Tipps"), and a
// heading wrapped onto a second line stays one heading.
TEST(RenderPagesTest, LoneNumberAndWrappedHeading) {
  PageBuilder page;
  page.Line(40, 20, {{"Ein"}, {"langer"}})
      .Line(64, 20, {{"Titel"}})
      .Line(100, 15, {{"3"}, {"Tipps"}})
      .Text(130, {"Drei", "Tipps", "für", "den", "Alltag", "in", "der", "Schule."})
      .Line(160, 15, {{"Fazit"}});
  EXPECT_EQ(Render(page), "# Ein langer Titel\n\n## 3 Tipps\n\nDrei Tipps für den Alltag in der Schule.\n\n## Fazit");
}

}  // namespace
}  // namespace korvane::extract
