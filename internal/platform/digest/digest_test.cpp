/*
 * Checks Sha256Hex against known digests, including empty input and input holding a zero byte.
 * Also checks that a library that cannot be opened gives an error naming it, placed under the
 * digest's failure message.
 */
#include "internal/platform/digest/digest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvane::digest {
namespace {

TEST(Sha256HexTest, KnownDigests) {
  struct Case {
    std::string bytes;
    std::string hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string("\0\xff", 2), "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8"},
  };
  for (const Case& c : cases) {
    auto hex = Sha256Hex(c.bytes);
    ASSERT_TRUE(hex) << hex.error().message();
    EXPECT_EQ(*hex, c.hex) << testing::PrintToString(c.bytes);
  }
}

TEST(Sha256HexTest, MissingLibraryIsAnErrorNamingIt) {
  auto hex = Sha256Hex("abc", "libkorvane-no-such-crypto.so.0");
  ASSERT_FALSE(hex);
  EXPECT_THAT(
      hex.error().message(),
      testing::StartsWith("the digest library could not be loaded: cannot load libkorvane-no-such-crypto.so.0: "));
}

}  // namespace
}  // namespace korvane::digest
