/*
 * Checks the layout of RenderBox: a centred title, custom paddings, a box that widens for a long
 * title, and widths counted in display columns rather than bytes. Also checks that PrintBox writes
 * the same text to the captured output.
 */
#include "internal/platform/term/box.h"

#include <gtest/gtest.h>

#include "internal/platform/term/style.h"
#include "internal/platform/term/testing.h"

namespace korvane::term {
namespace {

TEST(BoxTest, CentredTitleAndPaddings) {
  EXPECT_EQ(RenderBox("Total: 3\n\n  1  high", {.title = "Summary", .left_padding = 3, .right_padding = 3}),
            "┌─── Summary ───┐\n"
            "|   Total: 3    |\n"
            "|               |\n"
            "|     1  high   |\n"
            "└───────────────┘\n");
}

// "ok" with paddings of 1 needs 4 columns, but " Ergebnis " (10) plus two dashes needs 12, so the
// title sets the width.
TEST(BoxTest, WidensForLongTitle) {
  EXPECT_EQ(RenderBox("ok", {.title = "Ergebnis"}),
            "┌─ Ergebnis ─┐\n"
            "| ok         |\n"
            "└────────────┘\n");
}

TEST(BoxTest, WithoutTitle) { EXPECT_EQ(RenderBox("x"), "┌───┐\n| x |\n└───┘\n"); }

// The widest line is the styled "2 hohe" at 6 columns, so inner is 8. "Übel" has 5 bytes but
// counts 4 columns and gets 3 fill blanks. The four-byte character plus "!" gets 4 fill blanks, so
// the character counts as 2 columns.
TEST(BoxTest, MeasuresDisplayColumns) {
  const std::string styled = Style("31;1").Render("2", true) + " hohe";
  EXPECT_EQ(RenderBox("Übel\n\xf0\x9f\x98\x80!\n" + styled),
            "┌────────┐\n"
            "| Übel   |\n"
            "| \xf0\x9f\x98\x80!    |\n"
            "| " +
                styled +
                " |\n"
                "└────────┘\n");
}

TEST(BoxTest, PrintWritesToCurrentOutput) {
  CapturedOutput out;
  PrintBox("x");
  EXPECT_EQ(out.text(), RenderBox("x"));
}

}  // namespace
}  // namespace korvane::term
