#include "internal/platform/process/wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace korvane::process {
namespace {

TEST(WireTest, WhatIsPutIsReadBackInOrder) {
  const std::string with_nul("a\0b", 3);
  std::string wire;
  PutNumber(wire, 0);
  PutNumber(wire, std::numeric_limits<std::uint64_t>::max());
  PutDouble(wire, -0.5);
  PutBytes(wire, with_nul);
  PutBytes(wire, "");
  Decoder d(wire);
  EXPECT_EQ(d.Number(), 0u);
  EXPECT_EQ(d.Number(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(d.Double(), -0.5);
  EXPECT_EQ(d.SizedBytes(), with_nul);
  EXPECT_EQ(d.SizedBytes(), "");
  EXPECT_TRUE(d.done());
  EXPECT_EQ(d.Number(), std::nullopt);
}

// An answer cut short (a helper that died while writing it) reads as none,
// never as bytes beyond its end; so does a size larger than what follows.
TEST(WireTest, InputCutShortReadsAsNone) {
  std::string wire;
  PutNumber(wire, 7);
  PutBytes(wire, "page text");
  for (std::size_t size = 0; size < wire.size(); ++size) {
    Decoder d(std::string_view(wire).substr(0, size));
    const auto number = d.Number();
    const auto bytes = d.SizedBytes();
    EXPECT_FALSE(number && bytes) << size;
  }
  std::string huge;
  PutNumber(huge, std::numeric_limits<std::uint64_t>::max());
  huge += "abc";
  EXPECT_EQ(Decoder(huge).SizedBytes(), std::nullopt);
}

}  // namespace
}  // namespace korvane::process
