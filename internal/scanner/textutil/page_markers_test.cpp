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
    EXPECT_EQ(regex::Contains(PageMarkerPattern(), c.text), c.anywhere) << c.text;
    EXPECT_EQ(regex::Contains(PageNumberPattern(), c.text), c.anywhere) << c.text;
    EXPECT_EQ(regex::Contains(PageMarkerLinePattern(), c.text), c.line) << c.text;
  }
}

TEST(PageMarkerTest, CapturesNumber) {
  std::string text = "\\<\\!-- Page 42 --\\>";
  auto m = regex::Find(PageNumberPattern(), text);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Text(text, 1), "42");
}

}  // namespace
}  // namespace korvane::textutil
