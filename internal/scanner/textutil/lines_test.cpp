/*
 * Pins down the edge cases of the line and string helpers: carriage returns, trailing and empty
 * lines, what counts as space, and where byte and character cuts fall in multi-byte UTF-8.
 */
#include "internal/scanner/textutil/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::textutil {
namespace {

TEST(SplitLinesTest, OffsetsAndEnds) {
  // "ab\r" is bytes 0 to 2 and its line feed byte 3, so the empty line starts at 4, "cd" at 5, and
  // the empty tail after the last line feed at 8.
  std::vector<Line> lines = SplitLines("ab\r\n\ncd\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Text, "ab\r");
  EXPECT_EQ(lines[0].Offset, 0);
  EXPECT_EQ(lines[1].Text, "");
  EXPECT_EQ(lines[1].Offset, 4);
  EXPECT_EQ(lines[2].Text, "cd");
  EXPECT_EQ(lines[2].Offset, 5);
  EXPECT_EQ(lines[3].Text, "");
  EXPECT_EQ(lines[3].Offset, 8);

  ASSERT_EQ(SplitLines("").size(), 1u);
}

TEST(TrimRightBlanksTest, BlanksAndTabsOnly) {
  EXPECT_EQ(TrimRightBlanks("ab: \t"), "ab:");
  EXPECT_EQ(TrimRightBlanks("ab:\r"), "ab:\r");
  EXPECT_EQ(TrimRightBlanks(" \t"), "");
}

TEST(CountFieldsTest, RunsOfNonSpace) {
  EXPECT_EQ(CountFields(""), 0);
  EXPECT_EQ(CountFields("  "), 0);
  EXPECT_EQ(CountFields("Die Schritt-für-Schritt Anleitung"), 3);
  // The two-byte character after "a" counts as space, as does the tab, so a, b and c make three
  // fields.
  EXPECT_EQ(CountFields("a\xc2\xa0"
                        "b\tc"),
            3);
}

TEST(CutTest, BytesAndRunes) {
  EXPECT_EQ(CutBytes("abc", 3), "abc");
  EXPECT_EQ(CutBytes("abcd", 3), "abc...");
  // A byte cut may split "ü".
  EXPECT_EQ(CutBytes("\xc3\xbc\xc3\xbc", 1), "\xc3...");
  // A whole-character cut goes back to the boundary before "ü".
  EXPECT_EQ(CutBytesWhole("abc", 3), "abc");
  EXPECT_EQ(CutBytesWhole("abcd", 3), "abc...");
  // Not even one whole "ü" fits in one byte, so only "..." is left.
  EXPECT_EQ(CutBytesWhole("\xc3\xbc\xc3\xbc", 1), "...");
  EXPECT_EQ(CutBytesWhole("\xc3\xbc\xc3\xbc", 3), "\xc3\xbc...");
  EXPECT_EQ(CutBytesWhole("\xc3\xbc\xc3\xbc", 4), "\xc3\xbc\xc3\xbc");
  // The four-byte character after "ab" would end at byte 6, beyond 5, so only "ab" stays.
  EXPECT_EQ(CutBytesWhole("ab\xf0\x9f\x98\x80", 5), "ab...");
  EXPECT_EQ(CutBytesWhole("a\xff\xfe"
                          "b",
                          2),
            "a\xff...");  // a bad byte is a character of its own
  // Exactly n characters keep the whole string, without "...".
  EXPECT_EQ(CutRunes("\xc3\xbc\xc3\xbc", 2), "\xc3\xbc\xc3\xbc");
  EXPECT_EQ(CutRunes("\xc3\xbc\xc3\xbcx", 2), "\xc3\xbc\xc3\xbc...");
  EXPECT_EQ(CutRunes("\xff\xfe\xfd", 2), "\xff\xfe...");
}

}  // namespace
}  // namespace korvane::textutil
