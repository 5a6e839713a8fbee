/*
 * Tests the marker grammar shared by the three patterns, the length PageMarkerLengthAt finds at a
 * byte, and the captured page number. It also checks that EscapePageMarkers leaves no marker the
 * pattern can find while changing nothing else.
 */
#include "internal/scanner/textutil/page_markers.h"

#include <gtest/gtest.h>

#include "internal/platform/regex/regex.h"

namespace korvane::textutil {
namespace {

TEST(PageMarkerTest, Grammar) {
  struct Case {
    std::string text;
    bool anywhere;
    bool line;
  };
  // The line pattern allows white space around the marker, a trailing carriage return included,
  // but no other text.
  const Case cases[] = {
      {"<!-- page 3 -->", true, true},
      {"<!--PAGE   12-->", true, true},
      {"<!-- page12 -->", false, false},
      {"\\<\\!-- page 7 --\\>", true, true},
      {"Text <!-- page 2 --> mehr", true, false},
      {"  <!-- page 2 -->\r", true, true},
      {"<!-- page 2a -->", false, false},
      {"<!-- page\n4 -->", true, true},  // \s spans the line feed
  };
  for (const Case& c : cases) {
    // The anywhere and number patterns differ only by the group, so they must agree on every case.
    EXPECT_EQ(regex::Contains(PageMarkerPattern(), c.text), c.anywhere) << c.text;
    EXPECT_EQ(regex::Contains(PageNumberPattern(), c.text), c.anywhere) << c.text;
    EXPECT_EQ(regex::Contains(PageMarkerLinePattern(), c.text), c.line) << c.text;
  }
}

TEST(PageMarkerTest, LengthAtAPosition) {
  struct Case {
    std::string text;
    std::size_t pos;
    std::size_t want;
  };
  // Lengths count the escapes: the escaped marker is 18 bytes, three more than the plain 15.
  const Case cases[] = {
      {"<!-- page 3 -->", 0, 15},
      {"ab <!-- page 3 --> cd", 3, 15},
      {"ab <!-- page 3 --> cd", 2, 0},  // only where the marker starts
      {"\\<\\!-- page 7 --\\>", 0, 18},
      {"<!-- page -->", 0, 0},
      {"<b>fett</b>", 0, 0},
      {"<!--", 0, 0},
      {"x", 1, 0},  // at the end
  };
  for (const Case& c : cases) EXPECT_EQ(PageMarkerLengthAt(c.text, c.pos), c.want) << c.text << " @" << c.pos;
}

TEST(PageMarkerTest, CapturesNumber) {
  std::string text = "\\<\\!-- Page 42 --\\>";
  auto m = regex::Find(PageNumberPattern(), text);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Text(text, 1), "42");
}

// A document's own markers become text that no reader takes for a marker,
// and everything else stays as it was.
TEST(PageMarkerTest, EscapedMarkersAreText) {
  struct Case {
    std::string text, want;
  };
  // Non-marker comments, a page number with a letter and a bare "<" stay as they are; a very long
  // number is still escaped, since the grammar takes any run of digits.
  const Case cases[] = {
      {"<!-- page 9 -->", "<!\\-- page 9 -->"},
      {"\\<\\!-- PAGE 9 --\\>", "\\<\\!\\-- PAGE 9 --\\>"},
      {"a <!-- page 1 --><!-- page 2 --> b", "a <!\\-- page 1 --><!\\-- page 2 --> b"},
      {"<!-- page\n4 -->", "<!\\-- page\n4 -->"},
      {"<!-- page 99999999999999999999 -->", "<!\\-- page 99999999999999999999 -->"},
      {"<!-- Add a source -->, <!-- page 2a -->, a < b", "<!-- Add a source -->, <!-- page 2a -->, a < b"},
      {"<!\\-- page 9 -->", "<!\\-- page 9 -->"},  // escaped already
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EscapePageMarkers(text);
    EXPECT_EQ(text, c.want) << c.text;
    // Beyond the expected string, escaping must hide every marker from the pattern itself.
    EXPECT_FALSE(regex::Contains(PageMarkerPattern(), text)) << c.text;
  }
}

}  // namespace
}  // namespace korvane::textutil
