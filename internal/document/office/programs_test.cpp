/*
 * Runs real system programs through RunProgram: arguments must reach them unchanged, failures must
 * carry the exit status and first standard-error line, and the time limit must stop a long run.
 */
#include "internal/document/office/programs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace korvane::extract {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

TEST(RunProgramTest, PassesArgumentsVerbatimWithoutAShell) {
  auto out = RunProgram({"printf", "%s|", "a b", "$(echo no)", ";rm -rf x"}, {.time = 10s});
  ASSERT_TRUE(out) << out.error().message();
  EXPECT_EQ(*out, "a b|$(echo no)|;rm -rf x|");
}

TEST(RunProgramTest, FailureCarriesFirstLineOfStandardError) {
  // Only "first problem" may appear, with its leading blanks trimmed; "second" and the blank line
  // on standard output stay out of the message.
  auto out = RunProgram({"sh", "-c", "echo; echo '  first problem' >&2; echo second >&2; exit 3"}, {.time = 10s});
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().message(), "sh failed (exit status 3): first problem");
  out = RunProgram({"false"}, {.time = 10s});
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().message(), "false failed (exit status 1)");
}

TEST(RunProgramTest, TimeLimit) {
  auto out = RunProgram({"sleep", "30"}, {.time = 300ms});
  ASSERT_FALSE(out);
  EXPECT_THAT(out.error().message(), HasSubstr("did not finish"));
}

}  // namespace
}  // namespace korvane::extract
