/*
 * Checks the four prefix lines in plain and styled form, the header block with default and custom
 * margins, and the section title in both modes. Each result is read from a CapturedOutput.
 */
#include "internal/platform/term/printers.h"

#include <gtest/gtest.h>

#include "internal/platform/term/testing.h"

namespace korvane::term {
namespace {

TEST(PrefixTest, PlainLines) {
  CapturedOutput out;
  PrintInfo("one");
  PrintWarning("two");
  PrintSuccess("three");
  PrintError("four");
  EXPECT_EQ(out.text(),
            " INFO  one\n"
            " WARNING  two\n"
            " SUCCESS  three\n"
            "  ERROR   four\n");
}

TEST(PrefixTest, StyledBadgeOnly) {
  CapturedOutput out(true);
  PrintWarning("careful");
  EXPECT_EQ(out.text(), "\x1b[30;43m WARNING \x1b[0m careful\n");
}

TEST(HeaderTest, PlainBlockWithMargins) {
  CapturedOutput out;
  PrintHeader("Käse");
  const std::string blank(14, ' ');
  // Width is counted in display columns: "Käse" has 5 bytes but 4 columns, so 5 + 4 + 5 = 14
  // blanks.
  EXPECT_EQ(out.text(), blank + "\n     Käse     \n" + blank + "\n");
}

TEST(HeaderTest, StyledBackgroundAroundText) {
  CapturedOutput out(true);
  PrintHeader("T", {.background = Style("100"), .text = Style("37;1"), .margin = 1});
  EXPECT_EQ(out.text(),
            "\x1b[100m   \x1b[0m\n"
            "\x1b[100m \x1b[37;1mT\x1b[0m\x1b[100m \x1b[0m\n"
            "\x1b[100m   \x1b[0m\n");
}

TEST(SectionTest, EmptyLinesAround) {
  {
    CapturedOutput out;
    PrintSection("Findings");
    EXPECT_EQ(out.text(), "\n# Findings\n\n");
  }
  CapturedOutput out(true);
  PrintSection("Findings");
  EXPECT_EQ(out.text(), "\n\x1b[1;33m# Findings\x1b[0m\n\n");
}

}  // namespace
}  // namespace korvane::term
