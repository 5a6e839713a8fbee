#include "internal/platform/process/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace korvane::process {
namespace {

using std::chrono::milliseconds;

TEST(RunTest, FeedsInputAndCollectsBothStreams) {
  const std::string input(1 << 20, 'x');  // larger than a pipe buffer
  auto outcome = process::Run({"sh", "-c", "wc -c; echo oops >&2; exit 3"}, input, milliseconds(10000));
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "1048576\n");
  EXPECT_EQ(outcome->err, "oops\n");
  EXPECT_EQ(outcome->exit_code, 3);
}

TEST(RunTest, ArgumentsAreNotParsedByAShell) {
  auto outcome = process::Run({"printf", "%s|", "a b", "$(id)", ";rm"}, "", milliseconds(10000));
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "a b|$(id)|;rm|");
}

TEST(RunTest, MissingProgram) {
  auto outcome = process::Run({"korvane-no-such-program"}, "", milliseconds(10000));
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().message(), "starting korvane-no-such-program: No such file or directory");
}

TEST(RunTest, ChildThatIgnoresItsInputDoesNotKillUs) {
  const std::string input(1 << 22, 'x');
  auto outcome = process::Run({"true"}, input, milliseconds(10000));
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->exit_code, 0);
}

TEST(RunTest, TimeLimitKillsTheChild) {
  auto outcome = process::Run({"sleep", "30"}, "", milliseconds(200));
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().message(), "sleep did not finish within 200ms");
}

// Whether a process still runs (a zombie that waits for its reaper does not).
bool Running(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string skip, state;
  if (!(stat >> skip >> skip >> state)) return false;
  return state != "Z";
}

TEST(RunTest, TimeLimitAlsoEndsTheChildsHelpers) {
  const std::string pid_file = testing::TempDir() + "/helper.pid";
  auto outcome = process::Run({"sh", "-c", "sleep 30 & echo $! > \"$0\"; wait", pid_file}, "", milliseconds(500));
  ASSERT_FALSE(outcome);
  std::string pid;
  std::ifstream(pid_file) >> pid;
  ASSERT_FALSE(pid.empty());
  for (int i = 0; i < 50 && Running(pid); ++i) std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(Running(pid));
}

TEST(RunTest, DeathBySignal) {
  auto outcome = process::Run({"sh", "-c", "kill -TERM $$"}, "", milliseconds(10000));
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().message(), "sh was killed by signal 15");
}

}  // namespace
}  // namespace korvane::process
