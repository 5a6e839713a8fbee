#include "internal/document/extract/cleaning.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace korvane::extract {
namespace {

// A text and what an in-place cleaning makes of it.
struct Cleaned {
  std::string text, want;
};

void ExpectCleaned(void (*clean)(std::string&), std::initializer_list<Cleaned> cases) {
  for (const Cleaned& c : cases) {
    std::string text = c.text;
    clean(text);
    EXPECT_EQ(text, c.want) << ::testing::PrintToString(c.text);
  }
}

TEST(TidyTest, LineEndsAndBlankLines) {
  ExpectCleaned(Tidy, {
                          {"a  \n\n\n\nb\t\n \n\nc", "a\n\nb\n\nc"},
                          {"\n\n\na", "\n\na"},          // a run at the start is cut too
                          {"a \t", "a"},                 // blanks at the very end
                          {"a\n\n \t\n\t\n", "a\n\n"},   // lines of blanks are blank lines
                          {" x y \r\nz", " x y \r\nz"},  // inner and leading blanks, carriage returns stay
                          {"  \n", "\n"},
                          {"", ""},
                      });
}

// Only U+FB00 to U+FB06, by their compatibility decomposition; the code
// point after them is unassigned, and the presentation forms beyond
// (Armenian, Hebrew) are letters of their own.
TEST(SpellOutLigaturesTest, LatinLigaturesOnly) {
  ExpectCleaned(SpellOutLigatures,
                {
                    {"Tre\uFB00en", "Treffen"},
                    {"\uFB00\uFB01\uFB02\uFB03\uFB04\uFB05\uFB06", "fffiflffifflstst"},
                    {"\uFB01nden und Begri\uFB00", "finden und Begriff"},  // at both ends
                    {"Schi\uFB00fahrt, \uFB02ach", "Schifffahrt, flach"},
                    {"\xEF\xAC\x87\uFB13\uFB1D\uFB2A\uFB4F \uFB01", "\xEF\xAC\x87\uFB13\uFB1D\uFB2A\uFB4F fi"},
                    {"\uFEFF\u00E4\u20AC", "\uFEFF\u00E4\u20AC"},
                    {"", ""},
                });
}

}  // namespace
}  // namespace korvane::extract
