#include "internal/platform/extract/ocr_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::extract {
namespace {

// Confidences as Tesseract gives them for a word it read well, for one it
// was in doubt about, and for one it made up from speckle.
constexpr float kSure = 93;
constexpr float kDoubtful = 70;
constexpr float kUnsure = 21;

OcrWord Word(std::string text, float confidence) { return {.text = std::move(text), .confidence = confidence}; }
OcrWord Line(std::string text, float confidence) {
  return {.text = std::move(text), .confidence = confidence, .starts_line = true};
}
OcrWord Paragraph(std::string text, float confidence) {
  return {.text = std::move(text), .confidence = confidence, .starts_line = true, .starts_paragraph = true};
}

TEST(ReadPageTest, KeepsWhatTesseractReadWithConfidence) {
  struct Case {
    std::string name;
    std::vector<OcrWord> words;
    std::string text;
  };
  const Case cases[] = {
      {"ConfidentDashKept",
       {Paragraph("Die", kSure), Word("Eltern", kSure), Word("—", kSure), Word("und", kSure)},
       "Die Eltern — und\n"},
      // A doubtful word is kept, a doubtful dash is not: speckle is read
      // as marks, rarely as letters.
      {"DoubtfulWordKeptDoubtfulDashDropped",
       {Paragraph("Die", kSure), Word("Eltern", kDoubtful), Word("—", kDoubtful), Word("und", kSure)},
       "Die Eltern und\n"},
      {"DoubtfulQuotedWordKept", {Paragraph("„Das", kDoubtful), Word("Tablet“", kSure)}, "„Das Tablet“\n"},
      {"SpeckleDashDropped",
       {Paragraph("Die", kSure), Word("Eltern", kSure), Word("—.......", kUnsure), Word("2...", kUnsure)},
       "Die Eltern\n"},
      {"SpeckleQuoteBeforeWordDropped",
       {Paragraph("„", kUnsure), Word("Am", kSure), Word("Anfang", kSure)},
       "Am Anfang\n"},
      {"NoiseBeforeLineDropped",
       {Paragraph("0", kUnsure), Word("....Am", kUnsure), Word("Anfang", kSure), Word("war", kSure)},
       "Anfang war\n"},
      {"LinesAndParagraphs",
       {Paragraph("Erste", kSure), Word("Zeile", kSure), Line("zweite", kSure), Paragraph("Neuer", kSure),
        Word("Absatz", kSure)},
       "Erste Zeile\nzweite\n\nNeuer Absatz\n"},
      // A line of noise leaves no empty line, and the break it held goes
      // to the next kept word.
      {"NoiseLineLeavesNoTrace",
       {Paragraph("Oben", kSure), Line("~.,;", kUnsure), Word("'", kUnsure), Line("unten", kSure)},
       "Oben\nunten\n"},
      {"NoiseParagraphKeepsTheBreak",
       {Paragraph("Oben", kSure), Paragraph("~.,", kUnsure), Line("unten", kSure)},
       "Oben\n\nunten\n"},
      // Print shows no Markdown: a hash at a line's start is no heading.
      {"NoiseNeverMakesAHeading",
       {Paragraph("Text", kSure), Line("#", kSure), Word("0", kUnsure), Word("Anfang", kSure)},
       "Text\nAnfang\n"},
      {"HashWithinALineKept", {Paragraph("Nummer", kSure), Word("#", kSure), Word("3", kSure)}, "Nummer # 3\n"},
      {"NothingRead", {}, ""},
      {"OnlyNoise", {Paragraph("=-", kUnsure), Line(".", kUnsure)}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadPage(c.words).text, c.text) << c.name;
  }
}

TEST(ReadPageTest, CountsTheCharactersReadAndThoseKept) {
  const PageReading reading = ReadPage({Paragraph("Größe", kSure), Word("—~", kUnsure), Line("ja", kSure)});
  EXPECT_EQ(reading.characters, 9);
  EXPECT_EQ(reading.confident_characters, 7);
}

// The unread ink of pages as bench/scans.sh measured it.
TEST(PoorlyReadTest, MuchInkOutsideTheWordsReadMakesAPoorPage) {
  struct Case {
    std::string name;
    double unread_ink;
    bool poor;
  };
  const Case cases[] = {
      {"Blank", 0, false},
      {"CleanScan", 0.0005, false},
      {"SpeckledScan", 0.017, false},
      {"BadlyLitPhotoOneThreshold", 0.32, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PoorlyRead(PageReading{.unread_ink = c.unread_ink}), c.poor) << c.name;
  }
}

TEST(StillPoorTest, TooMuchInkOrTooFewCharactersAfterTheSecondReading) {
  struct Case {
    std::string name;
    PageReading better;
    bool poor;
  };
  const Case cases[] = {
      {"PhotoBroughtBack", {.confident_characters = 1760, .unread_ink = 0.017}, false},
      {"ShortPageBroughtBack", {.confident_characters = 256, .unread_ink = 0}, false},
      {"InkStillUnread", {.confident_characters = 911, .unread_ink = 0.32}, true},
      {"ShadowWithoutText", {.confident_characters = 12, .unread_ink = 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StillPoor(c.better), c.poor) << c.name;
  }
}

TEST(BetterTest, MoreConfidentCharactersWin) {
  PageReading otsu{.text = "a", .confident_characters = 911};
  PageReading sauvola{.text = "b", .confident_characters = 1760};
  EXPECT_EQ(Better(otsu, sauvola).text, "b");
  EXPECT_EQ(Better(sauvola, otsu).text, "b");
}

}  // namespace
}  // namespace korvane::extract
