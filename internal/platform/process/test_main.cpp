// The main function of every test program: a test that starts a helper
// starts this program again, which then does the helper's work instead of
// running the tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/platform/process/process.h"

int main(int argc, char** argv) {
  if (const auto helped = korvane::process::RunAsHelper(argc, argv)) return *helped;
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
