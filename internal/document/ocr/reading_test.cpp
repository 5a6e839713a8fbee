#include "internal/document/ocr/reading.h"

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

// Pages as bench/scans.sh measured them: their unread ink, the characters
// read and those read with confidence.
TEST(PoorlyReadTest, MuchUnreadInkOrFewConfidentCharactersMakeAPoorPage) {
  struct Case {
    std::string name;
    PageReading reading;
    bool poor;
  };
  const Case cases[] = {
      {"Blank", {}, false},
      {"CleanScan", {.characters = 1781, .confident_characters = 1781, .unread_ink = 0.0005}, false},
      {"SpeckledScan", {.characters = 2308, .confident_characters = 1825, .unread_ink = 0.017}, false},
      {"BadlyLitPhotoOneThreshold", {.characters = 1040, .confident_characters = 931, .unread_ink = 0.32}, true},
      // Little ink unread, since one threshold found it, but most of the
      // text read without confidence.
      {"DarkBlurredPhoto", {.characters = 893, .confident_characters = 121, .unread_ink = 0.05}, true},
      {"DarkBlurredPhotoBetterPage", {.characters = 1975, .confident_characters = 1195, .unread_ink = 0.077}, true},
      // A few specks on an almost blank page are no poor reading.
      {"SpecksOnABlankPage", {.characters = 12, .confident_characters = 0, .unread_ink = 0.001}, false},
      {"ShortPageWithSpeck", {.characters = 40, .confident_characters = 26, .unread_ink = 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PoorlyRead(c.reading), c.poor) << c.name;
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
      {"StillReadWithoutConfidence", {.characters = 1701, .confident_characters = 753, .unread_ink = 0.079}, true},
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
