/*
 * Checks Spinner on captured outputs. A plain output gets only the final line, or nothing if the
 * spinner is not ended. Only the first ending counts. A styled output gets frames first, then a
 * cleared line and the result.
 */
#include "internal/platform/term/spinner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "internal/platform/term/testing.h"

namespace korvane::term {
namespace {

TEST(SpinnerTest, PlainWritesOnlyTheFinalLine) {
  CapturedOutput out;
  {
    Spinner spinner("Loading document: a.pdf");
    // 200 ms spans more than two frame intervals, yet a plain spinner has no thread and writes
    // nothing while it runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    spinner.Success("Extracted 12 characters (text/plain)");
  }
  EXPECT_EQ(out.text(), " SUCCESS  Extracted 12 characters (text/plain)\n");
}

TEST(SpinnerTest, FailureLineAndOnlyOneEnd) {
  CapturedOutput out;
  Spinner spinner("Analysing");
  spinner.Fail("Analysis failed");
  // Stop already reports the spinner as ended, so this second ending writes nothing.
  spinner.Success("ignored");
  EXPECT_EQ(out.text(), "  ERROR   Analysis failed\n");
}

TEST(SpinnerTest, NotEndedLeavesNoLine) {
  CapturedOutput out;
  { Spinner spinner("work"); }
  EXPECT_EQ(out.text(), "");
}

TEST(SpinnerTest, StyledAnimatesThenClearsItsLine) {
  CapturedOutput out(true);
  Spinner spinner("Running 3 scanner(s)...");
  // Wait for the first frame rather than for a fixed time.
  for (int i = 0; i < 500 && out.text().empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  spinner.Success("done");
  const std::string text = out.text();
  // Each frame starts with the clear sequence, the first one included.
  EXPECT_EQ(text.rfind("\r\x1b[2K", 0), 0u);
  EXPECT_NE(text.find("Running 3 scanner(s)..."), std::string::npos);
  // The final line comes after the clear that was written once the thread joined.
  const std::string end = "\r\x1b[2K\x1b[30;42m SUCCESS \x1b[0m done\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

}  // namespace
}  // namespace korvane::term
