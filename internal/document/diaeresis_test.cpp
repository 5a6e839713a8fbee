/*
 * Table-driven tests of three helpers: the composing of decomposed diaereses into letters, the
 * check for whether a composed text layer is broken, and the check for whether a text holds either
 * diaeresis mark.
 */
#include <gtest/gtest.h>

#include "internal/document/internal.h"

namespace korvane::document {
namespace {

TEST(ComposeDiaeresesTest, Cases) {
  struct Case {
    const char* name;
    std::string in, want;
    // Counts of the marks composed, one for combining U+0308 and one for spacing U+00A8. A case
    // that lists no counts expects zero for both, as when nothing joins a letter.
    std::int64_t combining = 0, spacing = 0;
  };
  const Case cases[] = {
      {"a letter and U+0308", "fu\u0308r A\u0308pfel", "für Äpfel", 2, 0},
      {"TeX's dotless i", "na\u0131\u0308v", "naïv", 1, 0},
      {"any letter that has the form", "x\u0308", "ẍ", 1, 0},
      {"a letter without the form keeps its mark", "q\u0308", "q\u0308"},
      {"a second mark has no letter left", "u\u0308\u0308", "ü\u0308", 1, 0},
      {"U+0308 after a blank", "u \u0308ber", "u \u0308ber"},
      {"a spacing diaeresis before its vowel", "f\u00A8ur \u00A8Ubung", "für Übung", 0, 2},
      {"after its vowel when none follows", "fu\u00A8r", "für", 0, 1},
      {"TeX's order first", "a\u00A8u", "aü", 0, 1},
      {"a spacing diaeresis joins vowels only", "M\u00A8tter h\u00A8", "M\u00A8tter h\u00A8"},
      {"a symbol in running text", "Das Zeichen \u00A8 heisst Trema", "Das Zeichen \u00A8 heisst Trema"},
      {"a symbol at either end", "\u00A8 und \u00A8", "\u00A8 und \u00A8"},
      {"invalid bytes are no letter", "\xFF\u0308 \xFF", "\xFF\u0308 \xFF"},
      {"nothing to compose", "Grüße", "Grüße"},
  };
  for (const Case& c : cases) {
    const ComposedDiaereses got = ComposeDiaereses(c.in);
    // The case name labels any failing expectation, because all cases run in one test.
    EXPECT_EQ(got.text, c.want) << c.name;
    EXPECT_EQ(got.combining, c.combining) << c.name;
    EXPECT_EQ(got.spacing, c.spacing) << c.name;
  }
}

TEST(TextLayerIsBrokenTest, Cases) {
  struct Case {
    const char* text;
    bool broken;
  };
  // These texts are already composed, so any marks left could not join a letter. A mark is
  // expected to count as broken where a letter's mark would stand: before a word after a blank, at
  // the very start, or a spacing mark beside a consonant. A mark set apart as a symbol, after a
  // digit, or kept by q or by a letter carrying another mark is not broken.
  const Case cases[] = {
      {"", false},
      {"Grüße, schön", false},
      {"Das Zeichen \u00A8 heisst Trema", false},
      {"(\u00A8) \u00A8", false},
      {"a table of accents: \u0308 1\u0308", false},
      {"q\u0308 and a\u0323\u0308 keep their marks", false},
      {"u \u0308ber", true},
      {"\u0308uber", true},
      {"M\u00A8tter", true},
      {"h\u00A8 ", true},
      {"x\u00A8", true},
  };
  for (const Case& c : cases) EXPECT_EQ(textLayerIsBroken(c.text), c.broken) << c.text;
}

// The precomposed "ü" in "Grüße" is a code point of its own and not a mark, so it yields false.
TEST(HoldsDiaeresisTest, EitherMark) {
  EXPECT_FALSE(HoldsDiaeresis("Grüße"));
  EXPECT_TRUE(HoldsDiaeresis("u\u0308"));
  EXPECT_TRUE(HoldsDiaeresis("\u00A8"));
}

}  // namespace
}  // namespace korvane::document
