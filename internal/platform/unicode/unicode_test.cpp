/*
 * Tests for the UTF-8 helpers: decoding forwards and backwards, including each invalid form, the
 * word and tail cases of SkipASCII, validity checks and repair, UTF-16 conversion, category tests,
 * composition, lower-casing and trimming.
 */
#include "internal/platform/unicode/unicode.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace korvane::unicode {
namespace {

TEST(DecodeRuneTest, Table) {
  struct Case {
    std::string bytes;
    char32_t rune;
    int size;
  };
  const Case cases[] = {
      {"a", U'a', 1},
      {"\xC3\xBC", U'ü', 2},
      {"\xE2\x80\x94", U'—', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\xC3", kReplacement, 1},              // truncated
      {"\xC0\xAF", kReplacement, 1},          // overlong
      {"\xED\xA0\x80", kReplacement, 1},      // encoded surrogate
      {"\xF4\x90\x80\x80", kReplacement, 1},  // above U+10FFFF
      {"\x80", kReplacement, 1},              // stray continuation
      {"\xFF", kReplacement, 1},
  };
  for (const Case& c : cases) {
    Decoded d = DecodeRune(c.bytes, 0);
    EXPECT_EQ(d.rune, c.rune) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.size, c.size) << testing::PrintToString(c.bytes);
  }
  // Empty input gives size 0, unlike the size 1 of a bad byte.
  EXPECT_EQ(DecodeRune("", 0).size, 0);
}

TEST(DecodeRuneTest, LastRune) {
  // 'a' is byte 0, ü bytes 1 to 2 and the dash bytes 3 to 5, so ends 6, 3 and 1 each close one
  // character.
  std::string s = "a\xC3\xBC\xE2\x80\x94";
  EXPECT_EQ(DecodeLastRune(s, s.size()).rune, U'—');
  EXPECT_EQ(DecodeLastRune(s, 3).rune, U'ü');
  EXPECT_EQ(DecodeLastRune(s, 1).rune, U'a');
  std::string bad = "a\xBC";
  // BC is a continuation, and walking back reaches 'a', which decodes to one byte, not two, so the
  // last byte counts as one replacement.
  EXPECT_EQ(DecodeLastRune(bad, 2).rune, kReplacement);
  EXPECT_EQ(DecodeLastRune(bad, 2).size, 1);
}

TEST(Utf8Test, SkipASCII) {
  struct Case {
    std::string text;
    std::size_t from;
    std::size_t want;
  };
  // Word-sized reads happen only while eight bytes remain; the cases put the first non-ASCII byte
  // inside a word, right after one, in the tail and after a start inside the text.
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 0, 3},
      {"abc", 3, 3},
      {"\xc3\xa4"
       "bc",
       0, 0},
      {"abcdefg\xc3\xa4", 0, 7},             // in the first word
      {"abcdefgh\xc3\xa4", 0, 8},            // right after it
      {"abcdefghijklmno\xff", 0, 15},        // in the tail after a word
      {"abcdefghijklmnopqrstu\x80", 2, 21},  // from inside
      {"\x7f\x01"
       "abcdefghij",
       0, 12},  // controls are ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(SkipASCII(c.text, c.from), c.want) << c.text << " @" << c.from;
}

TEST(Utf8Test, ValidityAndRepair) {
  EXPECT_TRUE(ValidUTF8("Grüße"));
  EXPECT_FALSE(ValidUTF8("a\xED\xA0\x80z"));
  EXPECT_FALSE(ValidUTF8("long ascii stretch\xff"));
  EXPECT_TRUE(ValidUTF8("long ascii stretch, then \xc3\xa4 and more ascii"));
  // Each bad byte becomes its own U+FFFD: a lead whose continuations are missing or invalid yields
  // one replacement, and each continuation left over yields another.
  const std::pair<std::string, std::string> repairs[] = {
      {"a\xED\xA0\x80z", "a\uFFFD\uFFFD\uFFFDz"},  // an encoded surrogate
      {"", ""},
      {"Grüße — 🚀", "Grüße — 🚀"},
      {"\xFF", "\uFFFD"},
      {"\xC3", "\uFFFD"},           // cut short at the end
      {"\xC3\xC3\xBC", "\uFFFDü"},  // cut short before a whole one
      {"\x80"
       "ab\xE2\x80",
       "\uFFFDab\uFFFD\uFFFD"},
      {"eight or more ascii bytes\xFF then more", "eight or more ascii bytes\uFFFD then more"},
  };
  for (const auto& [in, want] : repairs) EXPECT_EQ(ToValidUTF8(in), want) << in;
  // 'a', three bad bytes and 'z' make five.
  EXPECT_EQ(RuneCount("a\xED\xA0\x80z"), 5u);
  EXPECT_EQ(RuneCount("Grüße"), 5u);
  // A surrogate cannot be encoded, so it becomes U+FFFD.
  EXPECT_EQ(EncodeRune(0xD800), "\uFFFD");
  EXPECT_EQ(RuneLen(U'ü'), 2);
}

// D83D DE80 combine into U+1F680; a high half not directly followed by a low half, or a low half
// alone, each give U+FFFD.
TEST(Utf8Test, FromUTF16) {
  const struct {
    std::vector<std::uint16_t> units;
    std::string want;
  } cases[] = {
      {{}, ""},
      {{'G', 0x00FC, 'n', 0x20AC}, "Gün€"},
      {{0xD83D, 0xDE80, '!'}, "🚀!"},             // a surrogate pair
      {{0xD83D, 'x', 0xDE80}, "\uFFFDx\uFFFD"},  // partners apart
      {{0xDE80, 0xD83D}, "\uFFFD\uFFFD"},        // in the wrong order
      {{0xD83D}, "\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUTF16(c.units), c.want) << c.want;
}

TEST(CategoryTest, Classes) {
  EXPECT_TRUE(IsLetter(U'ß'));
  EXPECT_TRUE(IsUpper(U'Ä'));
  EXPECT_FALSE(IsUpper(U'ä'));
  EXPECT_TRUE(IsDigit(U'٣'));
  EXPECT_FALSE(IsDigit(U'½'));
  EXPECT_TRUE(IsPunct(U'„'));
  EXPECT_TRUE(IsPunct(U'-'));
  EXPECT_TRUE(IsSymbol(U'€'));
  EXPECT_TRUE(IsSymbol(U'+'));
  // U+FFFD has a symbol category, so it counts as a symbol, not as a missing character.
  EXPECT_TRUE(IsSymbol(kReplacement));
  EXPECT_TRUE(IsSpace(0x00A0));
  EXPECT_TRUE(IsSpace(0x202F));
  EXPECT_FALSE(IsSpace(0x200B));  // zero width space is not white space
  EXPECT_EQ(ToLower(U'Ä'), U'ä');
  // The simple mapping gives a single plain i for İ, with no added combining dot.
  EXPECT_EQ(ToLower(U'İ'), U'i');
}

TEST(ComposeTest, CanonicalPairs) {
  struct Case {
    char32_t base, mark;
    std::optional<char32_t> want;
  };
  // Composition yields a character only when a precomposed one exists; the spacing diaeresis
  // U+00A8 and a base already carrying the mark give none.
  const Case cases[] = {
      {U'a', 0x0308, U'ä'},         {U'U', 0x0308, U'Ü'},
      {U'y', 0x0308, U'ÿ'},         {U'x', 0x0308, U'ẍ'},          // a letter outside Latin-1 that has the form
      {U'q', 0x0308, std::nullopt},                                // no such character
      {U'ı', 0x0308, std::nullopt},                                // the dotless i has none either
      {U' ', 0x0308, std::nullopt}, {U'a', 0x00A8, std::nullopt},  // the spacing diaeresis is no combining mark
      {U'ä', 0x0308, std::nullopt}, {U'e', 0x0301, U'é'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compose(c.base, c.mark), c.want)
        << static_cast<std::uint32_t>(c.base) << " + " << static_cast<std::uint32_t>(c.mark);
  }
}

TEST(StringTest, ToLowerKeepsInvalidBytes) {
  EXPECT_EQ(ToLower("DE-CH"), "de-ch");
  EXPECT_EQ(ToLower("ÄRGER İ"), "ärger i");
  EXPECT_EQ(ToLower("A\xff"
                    "B"),
            "a\xff"
            "b");
}

TEST(StringTest, TrimSpace) {
  EXPECT_EQ(TrimSpace("  debug\t"), "debug");
  EXPECT_EQ(TrimSpace("\u00a0\u3000at\u202f"), "at");
  EXPECT_EQ(TrimSpace(" a b "), "a b");
  EXPECT_EQ(TrimSpace(" \t\n "), "");
  EXPECT_EQ(TrimSpace("\u200bx"), "\u200bx");  // zero width space is not white space
  // The trailing space goes; the bad byte decodes as U+FFFD, which is not space, so it stays.
  EXPECT_EQ(TrimSpace("\xff "), "\xff");
}

}  // namespace
}  // namespace korvane::unicode
