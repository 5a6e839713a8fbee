/*
 * Table tests for comparing versions, validating them, and splitting core from suffix, including
 * the error for malformed input and numeric rather than text order.
 */
#include "pkg/update/version.h"

#include <gtest/gtest.h>

#include "pkg/update/errors.h"
#include "pkg/update/internal.h"

namespace korvane::update {
namespace {

// The expected newer is checked only when invalid is false.
struct CompareCase {
  const char* current;
  const char* latest;
  bool newer;
  bool invalid;
};

TEST(CompareVersionsTest, Table) {
  // "V0.4.4" becomes "vV0.4.4", whose core is the bare "v" and so is invalid. "v0.4.3-rc1" against
  // "v0.4.4-rc1" is decided by the cores alone.
  const CompareCase cases[] = {
      {"v0.4.4", "v0.4.5", true, false},
      {"0.4.4", "v0.4.4", false, false},  // the missing "v" is added
      {"v0.4.4", "0.4.5", true, false},
      {"v0.10.0", "v0.9.9", false, false},  // numbers, not text
      {"v0.9.9", "v0.10.0", true, false},
      {"v01.2.3", "v1.2.3", false, false},  // leading zeros are ignored
      {"v1.2.3", "v2.0.0", true, false},
      {"v2.0.0", "v1.9.9", false, false},
      {"v0.4.4-rc1", "v0.4.4", true, false},
      {"v0.4.4rc1", "v0.4.4", true, false},
      {"v0.4.4+build", "v0.4.4", true, false},  // any text after the core is a suffix
      {"v0.4.4", "v0.4.4-rc1", false, false},
      {"v0.4.4-rc1", "v0.4.4-rc2", false, false},  // suffixes are never compared
      {"v0.4.4", "v0.4.4", false, false},
      {"v0.4.3-rc1", "v0.4.4-rc1", true, false},
      {"dev", "v0.4.5", false, true},
      {"v0.4.5", "dev", false, true},
      {"V0.4.4", "v0.4.5", false, true},  // upper-case letter is not the prefix
      {"v1.2", "v1.2.3", false, true},
      {"v1.2.3.4", "v1.2.3", false, true},
      {"", "v1.2.3", false, true},
      {"v1.2.3.", "v1.2.3", false, true},
  };
  for (const auto& c : cases) {
    auto got = CompareVersions(c.current, c.latest);
    if (c.invalid) {
      ASSERT_FALSE(got) << c.current << " vs " << c.latest;
      // Checks both the error's identity and its exact message.
      EXPECT_TRUE(Is(got.error(), ErrInvalidVersion));
      EXPECT_EQ(got.error().message(), "invalid version format");
    } else {
      ASSERT_TRUE(got) << c.current << " vs " << c.latest;
      EXPECT_EQ(*got, c.newer) << c.current << " vs " << c.latest;
    }
  }
}

TEST(IsValidVersionTest, Table) {
  const std::pair<const char*, bool> cases[] = {
      {"v1.2.3", true},  {"v0.4.4", true},   {"v001.02.3", true}, {"1.2.3", false},    {"v1.2.3-rc1", false},
      {"v1..3", false},  {"v1.2.3.", false}, {"v1.2", false},     {"v1.2.3.4", false}, {"v", false},
      {"V1.2.3", false}, {"v1.2.x", false},  {"", false},         {"v.1.2", false},
  };
  // "v001.02.3" is valid, since leading zeros are allowed and splitVersion ignores them.
  for (auto [text, valid] : cases) EXPECT_EQ(IsValidVersion(text), valid) << text;
}

TEST(VersionPartsTest, CoreAndSuffix) {
  EXPECT_EQ(BaseVersion("v1.2.3-rc1"), "v1.2.3");
  EXPECT_EQ(versionSuffix("v1.2.3-rc1"), "-rc1");
  EXPECT_EQ(BaseVersion("v1.2.3"), "v1.2.3");
  EXPECT_EQ(versionSuffix("v1.2.3"), "");
  // Without a leading v the whole text counts as the core, and the suffix is empty.
  EXPECT_EQ(BaseVersion("1.2.3-x"), "1.2.3-x");
  EXPECT_EQ(versionSuffix("1.2.3-x"), "");
  auto parts = splitVersion("v10.020.3");
  EXPECT_EQ(parts, (VersionNumbers{10, 20, 3}));
}

}  // namespace
}  // namespace korvane::update
