// End-to-end test of the README's batch: its loop over a folder of
// submissions and its listing of those with findings, taken from README.md
// itself and run with the built korvane on PATH, so that the two cannot
// drift apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;

// The README section on many files, and what its shell blocks are.
constexpr std::string_view kBatchSection = "## A folder of submissions";

// The bodies of the ```sh blocks in the README section headed `heading`,
// in order.
std::vector<std::string> ShellBlocks(std::string_view heading) {
  std::ifstream in(SourceDir() / "README.md");
  std::vector<std::string> blocks;
  bool in_section = false, in_block = false;
  for (std::string line; std::getline(in, line);) {
    if (!in_block && line.starts_with("## ")) in_section = line == heading;
    if (!in_section) continue;
    if (in_block && line == "```") {
      in_block = false;
    } else if (in_block) {
      blocks.back() += line + "\n";
    } else if (line == "```sh") {
      in_block = true;
      blocks.emplace_back();
    }
  }
  return blocks;
}

class ReadmeBatchTest : public KorvaneTest, public ::testing::WithParamInterface<std::string> {};

// Four submissions: two clean, one without any text, one with findings
// (its name has a blank). Only that one is listed, and only it gets a
// report.
TEST_P(ReadmeBatchTest, ListsTheSubmissionWithFindings) {
  const std::vector<std::string> blocks = ShellBlocks(kBatchSection);
  ASSERT_EQ(blocks.size(), 2u) << "the section holds the loop and the listing";
  const fs::path submissions = sandbox_.work() / "submissions";
  fs::create_directory(submissions);
  fs::copy_file(Fixture("clean.md"), submissions / "anna.md");
  fs::copy_file(Fixture("findings.md"), submissions / "ben 2.md");
  fs::copy_file(Fixture("clean.md"), submissions / "cleo.md");
  std::ofstream(submissions / "dora.md").close();

  std::map<std::string, std::string> env = sandbox_.BaseEnv();
  env["PATH"] = KorvaneBinary().parent_path().string() + ":" + env["PATH"];
  env["KORVANE_UI_LANGUAGE"] = GetParam();
  const Outcome run = Execute({"sh", "-c", blocks[0] + blocks[1]}, env, sandbox_.work());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "ben 2.md\n");
  EXPECT_EQ(run.err, "") << "no run failed";

  const fs::path reports = sandbox_.work() / "reports";
  for (const char* name : {"anna.md", "ben 2.md", "cleo.md", "dora.md"}) {
    EXPECT_TRUE(fs::exists(reports / (std::string(name) + ".txt"))) << name;
    EXPECT_EQ(fs::exists(reports / (std::string(name) + ".pdf")), name == std::string("ben 2.md")) << name;
  }
  std::ifstream clean(reports / "anna.md.txt");
  std::ostringstream text;
  text << clean.rdbuf();
  EXPECT_THAT(text.str(), ::testing::EndsWith(CleanBox(locale::Get(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(E2E, ReadmeBatchTest, ::testing::Values("en", "de"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace korvane::e2e
