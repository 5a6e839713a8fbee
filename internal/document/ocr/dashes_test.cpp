#include "internal/document/ocr/dashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::extract {
namespace {

// A white page to draw ink on, held as leptonica holds 8-bit grey.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), wpl_((width + 3) / 4), data_(static_cast<std::size_t>(wpl_ * height), ~0u) {}

  // Fills the box (last column and row included) with `grey`.
  Canvas& Fill(PixelBox b, int grey) {
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x) {
        std::uint32_t& word =
            data_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl_)) + static_cast<std::size_t>(x / 4)];
        const int shift = 8 * (3 - x % 4);
        word = (word & ~(0xffu << shift)) | (static_cast<std::uint32_t>(grey) << shift);
      }
    return *this;
  }

  GreyView view() const { return {.data = data_.data(), .wpl = wpl_, .width = width_, .height = height_}; }

 private:
  int width_, height_, wpl_;
  std::vector<std::uint32_t> data_;
};

// A line of type whose body is 20 pixels high, as 11-point type is at
// 150 dpi: x-height from row 30 to 40, the baseline at row 40, dashes
// across rows 35 and 36.
constexpr double kBody = 20;
constexpr int kBlack = 30;

TEST(GreyViewTest, ReadsLeptonicasByteOrderAndWhiteOutside) {
  Canvas canvas(6, 2);
  canvas.Fill({1, 0, 1, 0}, 10).Fill({4, 1, 4, 1}, 20);
  const GreyView view = canvas.view();
  EXPECT_EQ(view.At(0, 0), 255);
  EXPECT_EQ(view.At(1, 0), 10);
  EXPECT_EQ(view.At(4, 1), 20);
  EXPECT_EQ(view.At(-1, 0), 255);
  EXPECT_EQ(view.At(6, 0), 255);
  EXPECT_EQ(view.At(0, 2), 255);
}

TEST(DashInkTest, MeasuresTheBarThatReachesIntoTheBox) {
  struct Case {
    std::string name;
    std::vector<std::pair<PixelBox, int>> ink;
    PixelBox box;
    std::optional<InkSpan> span;
  };
  const Case cases[] = {
      {"SpacedDash", {{{40, 35, 51, 36}, kBlack}}, {40, 35, 51, 36}, InkSpan{40, 51}},
      // A thin dash in light grey, of which Tesseract's box holds only
      // the middle: its threshold kept no more.
      {"FaintDashBeyondItsBox", {{{40, 35, 62, 35}, 190}}, {48, 30, 55, 42}, InkSpan{40, 62}},
      // The box reaches over letters beside the dash: they are no bar.
      {"LettersBesideTheDash",
       {{{30, 30, 31, 40}, kBlack}, {{36, 35, 58, 36}, kBlack}, {{63, 30, 64, 40}, kBlack}},
       {28, 30, 66, 40},
       InkSpan{36, 58}},
      {"TwoBarsTheWiderCounts",
       {{{20, 35, 27, 36}, kBlack}, {{40, 35, 60, 36}, kBlack}},
       {20, 35, 60, 36},
       InkSpan{40, 60}},
      // A bar that touches a stem is part of a letter (an "L"'s foot, a
      // dash run into a letter): nothing is measured.
      {"FootOfALetter", {{{40, 25, 41, 40}, kBlack}, {{40, 39, 52, 40}, kBlack}}, {40, 25, 52, 40}, std::nullopt},
      {"DashTouchingAStem", {{{40, 35, 60, 36}, kBlack}, {{61, 26, 62, 40}, kBlack}}, {40, 35, 60, 36}, std::nullopt},
      {"DotsAreNoDash", {{{40, 38, 42, 40}, kBlack}}, {40, 38, 42, 40}, std::nullopt},
      // A line across the page (a rule, an underline) runs out of reach.
      {"RuleAcrossThePage", {{{0, 41, 199, 41}, kBlack}}, {90, 36, 110, 42}, std::nullopt},
      {"NoInk", {}, {40, 35, 51, 36}, std::nullopt},
      {"TooLittleContrast", {{{40, 35, 51, 36}, 250}}, {40, 35, 51, 36}, std::nullopt},
  };
  for (const Case& c : cases) {
    Canvas canvas(200, 80);
    for (const auto& [box, grey] : c.ink) canvas.Fill(box, grey);
    EXPECT_EQ(DashInk(canvas.view(), c.box, kBody), c.span) << c.name;
  }
}

TEST(DashInkTest, NothingWithoutALineHeight) {
  Canvas canvas(100, 80);
  canvas.Fill({40, 35, 51, 36}, kBlack);
  EXPECT_EQ(DashInk(canvas.view(), {40, 35, 51, 36}, 0), std::nullopt);
}

TEST(DashOfWidthTest, HalfAnEmIsAnEnDashAWholeEmAnEmDash) {
  struct Case {
    int width;
    std::string_view dash;
  };
  // Widths against a body of 20 pixels as measured: en dashes of 0.52 to
  // 0.61 of it, em dashes of 0.78 to 1.14.
  const Case cases[] = {{6, "–"}, {11, "–"}, {12, "–"}, {13, "–"}, {14, "—"}, {16, "—"}, {18, "—"}, {23, "—"}};
  for (const Case& c : cases) EXPECT_EQ(DashOfWidth(c.width, kBody), c.dash) << c.width;
}

TEST(HasWideDashTest, Cases) {
  EXPECT_TRUE(HasWideDash("—"));
  EXPECT_TRUE(HasWideDash("1990–2000"));
  EXPECT_FALSE(HasWideDash("E-Mail"));
  EXPECT_FALSE(HasWideDash("Wort"));
}

TEST(WithPrintedDashesTest, EachDashIsTheOneItsWidthShows) {
  const PixelBox en_bar{40, 35, 51, 36};   // 12 pixels: an en dash
  const PixelBox em_bar{80, 35, 101, 36};  // 22 pixels: an em dash
  Canvas canvas(200, 80);
  canvas.Fill(en_bar, kBlack).Fill(em_bar, kBlack);
  const PixelBox no_ink{150, 35, 161, 36};
  const PixelBox left_of_en{40, 35, 44, 36}, right_of_en{45, 35, 51, 36};
  struct Case {
    std::string name;
    std::vector<OcrSymbol> symbols;
    std::string word;
  };
  const Case cases[] = {
      {"EnDashReadAsEmDash", {{"—", en_bar}}, "–"},
      {"EmDashKept", {{"—", em_bar}}, "—"},
      {"EmDashReadAsEnDash", {{"–", em_bar}}, "—"},
      {"WithinAWord", {{"9", {30, 30, 36, 40}}, {"—", en_bar}, {"1", {55, 30, 60, 40}}}, "9–1"},
      // One dash that Tesseract split into two symbols is one dash.
      {"SplitDash", {{"-", left_of_en}, {"—", right_of_en}}, "–"},
      {"SplitDashOneEndTooFaint", {{"-", left_of_en}, {"—", no_ink}}, "–"},
      // Two dashes side by side stay two.
      {"TwoDashes", {{"—", en_bar}, {"—", em_bar}}, "–—"},
      // Hyphens are left as read: only the width of a dash read as wide
      // is decided.
      {"HyphenLeftAlone", {{"-", em_bar}}, "-"},
      {"HyphenBesideADash", {{"-", en_bar}, {"—", em_bar}}, "-—"},
      {"UnmeasuredStaysAsRead", {{"—", no_ink}}, "—"},
      {"NoDash", {{"a", {10, 30, 15, 40}}, {"b", {16, 30, 20, 40}}}, "ab"},
  };
  for (const Case& c : cases) {
    PixelBox word = c.symbols.front().box;
    for (const OcrSymbol& s : c.symbols) {
      word = {std::min(word.left, s.box.left), std::min(word.top, s.box.top), std::max(word.right, s.box.right),
              std::max(word.bottom, s.box.bottom)};
    }
    EXPECT_EQ(WithPrintedDashes(c.symbols, word, canvas.view(), kBody), c.word) << c.name;
  }
}

// Tesseract gave the dash of "–, aber" the comma's box, and the word a
// box that begins with the comma. A thin dash is light grey beside the
// black comma.
TEST(WithPrintedDashesTest, SeeksTheDashBesideItsBox) {
  for (int dash_grey : {kBlack, 190}) {
    Canvas canvas(200, 80);
    // The dash, the comma and two stems of the next letters.
    canvas.Fill({40, 35, 51, 36}, dash_grey).Fill({55, 38, 56, 42}, kBlack);
    canvas.Fill({60, 30, 61, 42}, kBlack).Fill({64, 30, 65, 42}, kBlack);
    const std::vector<OcrSymbol> symbols = {{"—", {55, 38, 56, 42}}, {",", {55, 38, 56, 42}}};
    for (const PixelBox& word : {PixelBox{40, 30, 65, 42}, PixelBox{55, 30, 65, 42}}) {
      EXPECT_EQ(WithPrintedDashes(symbols, word, canvas.view(), kBody), "–,") << dash_grey << " " << word.left;
    }
  }
}

}  // namespace
}  // namespace korvane::extract
