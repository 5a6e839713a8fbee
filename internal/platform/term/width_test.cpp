#include "internal/platform/term/width.h"

#include <gtest/gtest.h>

namespace korvane::term {
namespace {

TEST(DisplayWidthTest, CountsColumns) {
  struct Case {
    std::string text;
    int width;
  };
  const Case cases[] = {
      {"", 0},
      {"Summary", 7},
      {"Übersicht für Käse", 18},       // umlauts are one column each
      {"a\xcc\x88", 1},                 // combining diaeresis takes none
      {"ok \xf0\x9f\x98\x80", 5},       // emoji: two columns
      {"\xe6\xbc\xa2\xe5\xad\x97", 4},  // CJK: two each
      {"\x1b[31;1m3\x1b[0m high", 6},   // escape sequences take none
      {"\xff", 1},                      // a bad byte shows as U+FFFD
      {"\xe2\x80\x94", 1},              // em dash
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

TEST(FitWidthTest, WholeCharactersThatFit) {
  EXPECT_EQ(FitWidth("Loading document: essay.pdf", 7), "Loading");
  EXPECT_EQ(FitWidth("short", 80), "short");
  EXPECT_EQ(FitWidth("Käse", 2), "Kä");
  EXPECT_EQ(FitWidth("a\xf0\x9f\x98\x80"
                     "b",
                     2),
            "a");  // the emoji needs two
  EXPECT_EQ(FitWidth("a\xcc\x88"
                     "b",
                     1),
            "a\xcc\x88");  // marks take no column
  EXPECT_EQ(FitWidth("x", 0), "");
}

TEST(StripEscapesTest, RemovesCsiSequencesOnly) {
  EXPECT_EQ(StripEscapes("\x1b[37;41;1m HIGH \x1b[0m rest\x1b[2K"), " HIGH  rest");
  EXPECT_EQ(StripEscapes("no escapes"), "no escapes");
  EXPECT_EQ(StripEscapes("cut \x1b[3"), "cut ");
}

}  // namespace
}  // namespace korvane::term
