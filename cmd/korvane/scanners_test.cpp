#include "cmd/korvane/scanners.h"

#include <gtest/gtest.h>

#include "internal/platform/regex/regex.h"

namespace korvane::cli {
namespace {

// Patterns compile when a scan first needs them; this compiles every one of
// the program's, so a pattern that does not compile stops this test (as it
// would stop the program) before any run reaches it.
TEST(RegisteredScannersTest, EveryPatternOfEveryScannerCompiles) {
  const std::vector<scanner::ScannerPtr> scanners = RegisteredScanners("ch");
  EXPECT_EQ(scanners.size(), 29u);
  EXPECT_EQ(RegisteredScanners("de").size(), 28u);
  EXPECT_GT(regex::Pattern::CompileAll(), 0u);
}

}  // namespace
}  // namespace korvane::cli
