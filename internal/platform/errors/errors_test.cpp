/*
 * Checks that Wrap joins messages with ": " and keeps the cause chain. Also checks that Is matches
 * sentinels and wrapped copies, but never errors that merely share a message.
 */
#include "internal/platform/errors/errors.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

const Error kNotFound = Error::Sentinel("not found");

TEST(ErrorTest, WrapJoinsMessagesAndKeepsIdentity) {
  Error inner = Wrap("reading manifest", kNotFound);
  Error outer = Wrap("checking for updates", inner);
  EXPECT_EQ(outer.message(), "checking for updates: reading manifest: not found");
  EXPECT_TRUE(Is(outer, kNotFound));
  // This non-sentinel target matches because outer's cause is a copy of inner that shares its Rep.
  EXPECT_TRUE(Is(outer, inner));
  ASSERT_NE(outer.cause(), nullptr);
  EXPECT_EQ(outer.cause()->message(), "reading manifest: not found");
}

TEST(ErrorTest, EqualMessagesAreNotTheSameError) {
  Error lookalike("not found");
  EXPECT_FALSE(Is(lookalike, kNotFound));
  EXPECT_FALSE(Is(Wrap("x", lookalike), kNotFound));
  // Two sentinels made with the same message still have distinct identities.
  EXPECT_FALSE(Is(kNotFound, Error::Sentinel("not found")));
}

TEST(ErrorTest, CopiesOfASentinelKeepItsIdentity) {
  Error copy = kNotFound;
  EXPECT_TRUE(Is(copy, kNotFound));
  EXPECT_EQ(copy.cause(), nullptr);
}

TEST(ErrorTest, CustomMessageWithCause) {
  Error err("download failed (retry later)", kNotFound);
  EXPECT_EQ(err.message(), "download failed (retry later)");
  EXPECT_TRUE(Is(err, kNotFound));
}

}  // namespace
}  // namespace korvane
