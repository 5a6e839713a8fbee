/*
 * Checks how Render wraps text, the plain and empty cases, the outer style resuming after a nested
 * reset, and Sprint following the styled flag of the current output.
 */
#include "internal/platform/term/style.h"

#include <gtest/gtest.h>

#include "internal/platform/term/testing.h"

namespace korvane::term {
namespace {

TEST(StyleTest, WrapsInOneSequenceAndReset) {
  EXPECT_EQ(Style("37;41;1").Render("HIGH", true), "\x1b[37;41;1mHIGH\x1b[0m");
}

TEST(StyleTest, PlainLeavesTextAlone) {
  EXPECT_EQ(Style("1").Render("x", false), "x");
  EXPECT_EQ(Style("1").Render("", true), "");
}

TEST(StyleTest, OuterStyleResumesAfterNestedReset) {
  const std::string inner = Style("1").Render("b", true);
  // The inner reset is followed by the outer sequence, then "c", then one final reset.
  EXPECT_EQ(Style("100").Render("a" + inner + "c", true), "\x1b[100ma\x1b[1mb\x1b[0m\x1b[100mc\x1b[0m");
}

TEST(StyleTest, SprintFollowsCurrentOutput) {
  {
    // The inner block ends the plain capture before the styled one becomes current.
    CapturedOutput plain(false);
    EXPECT_EQ(Style("1").Sprint("x"), "x");
  }
  CapturedOutput styled(true);
  EXPECT_EQ(Style("1").Sprint("x"), "\x1b[1mx\x1b[0m");
}

}  // namespace
}  // namespace korvane::term
