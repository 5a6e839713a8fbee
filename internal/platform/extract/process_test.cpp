/*
 * Runs real system programs (printf, sh and head) through RunProgram and FindProgram, checking
 * argument passing, error messages, the time limit, the output cap and the lookup on PATH.
 */
#include "internal/platform/extract/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace korvane::extract {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

TEST(RunProgramTest, PassesArgumentsVerbatimWithoutAShell) {
  // printf repeats "%s|" for each argument, so any shell expansion or command splitting would
  // change the output.
  auto out = RunProgram({"printf", "%s|", "a b", "$(echo no)", ";rm -rf x"}, 10s);
  ASSERT_TRUE(out) << out.error().message();
  EXPECT_EQ(*out, "a b|$(echo no)|;rm -rf x|");
}

TEST(RunProgramTest, FailureCarriesFirstLineOfStandardError) {
  auto out = RunProgram({"sh", "-c", "echo; echo '  first problem' >&2; echo second >&2; exit 3"}, 10s);
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().message(), "sh failed (exit status 3): first problem");
}

TEST(RunProgramTest, TimeLimitKillsTheProcessGroup) {
  auto start = std::chrono::steady_clock::now();
  // The background sleep keeps the pipes open, so only killing the whole group lets this finish
  // well under 10 s.
  auto out = RunProgram({"sh", "-c", "sleep 30 & sleep 30"}, 300ms);
  ASSERT_FALSE(out);
  EXPECT_THAT(out.error().message(), HasSubstr("did not finish"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(RunProgramTest, MissingProgram) {
  auto out = RunProgram({"korvane-no-such-program"}, 10s);
  ASSERT_FALSE(out);
  EXPECT_THAT(out.error().message(), StartsWith("cannot start korvane-no-such-program"));
  EXPECT_FALSE(FindProgram("korvane-no-such-program"));
  EXPECT_TRUE(FindProgram("sh"));
}

TEST(RunProgramTest, OutputCap) {
  // 3,000,000 bytes against a cap of 1,048,576.
  auto out = RunProgram({"head", "-c", "3000000", "/dev/zero"}, 10s, 1 << 20);
  ASSERT_FALSE(out);
  EXPECT_THAT(out.error().message(), HasSubstr("wrote more than 1 MiB"));
}

}  // namespace
}  // namespace korvane::extract
