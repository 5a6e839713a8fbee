// End-to-end tests of the bounds on hostile input: documents made to take
// gigabytes or hours, each stopped with an error line that names the cause,
// exit code 1 and nothing left in the temporary directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "internal/locale/locale.h"
#include "internal/platform/limits/limits.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const std::string kSentence = "Ein Satz — mit Strich.\n";

// Appends text to a file on a thread of its own until destroyed, at some
// 60 MB/s: the file is never done while korvane reads it.
class GrowingFile {
 public:
  explicit GrowingFile(const fs::path& path) : thread_([this, path] { Grow(path); }) {}
  ~GrowingFile() {
    stop_ = true;
    thread_.join();
  }

  // Waits until the file holds more than `bytes`.
  void WaitBeyond(std::uint64_t bytes) const {
    while (written_.load() <= bytes) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

 private:
  void Grow(const fs::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    std::string block;
    while (block.size() < (1 << 16)) block += kSentence;
    while (!stop_) {
      out.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
      written_ += block.size();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> written_{0};
  std::thread thread_;
};

// The output of a load that fails with `cause` for `document`.
std::function<std::string(const Messages&)> LoadFails(const std::string& document, const std::string& cause) {
  return [=](const Messages& m) {
    return Banner(m) + ErrorLine(m.SpinnerLoadFailed) +
           ErrorLine(m.ErrWrapLoadingDocument + ": extracting document text: " + document + ": " + cause);
  };
}

const std::string kTextTooLarge =
    "the text file is too large to analyse (more than " + limits::DescribeBytes(limits::kTextFileBytes) + ")";

struct BoundCase {
  std::string name;
  // Prepares the work directory and runs korvane.
  std::function<Outcome(const Sandbox&)> run;
  std::function<std::string(const Messages&)> out;  // the whole standard output
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

const BoundCase kCases[] = {
    // 2 GiB by its size, a few bytes on disk: text, then a hole.
    {"SparseTextFile",
     [](const Sandbox& s) {
       WriteText(s.work() / "sparse.md", "# Titel\n\n" + kSentence);
       fs::resize_file(s.work() / "sparse.md", std::uint64_t{2} << 30);
       return s.Korvane({"sparse.md"});
     },
     LoadFails("sparse.md", kTextTooLarge)},
    // Another process keeps appending while korvane reads.
    {"GrowingTextFile",
     [](const Sandbox& s) {
       GrowingFile growing(s.work() / "growing.md");
       growing.WaitBeyond(limits::kTextFileBytes);
       return s.Korvane({"growing.md"});
     },
     LoadFails("growing.md", kTextTooLarge)},
};

class BoundTest : public KorvaneTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundTest, StopsWithTheCauseAndLeavesNothing) {
  const BoundCase& c = GetParam();
  const Outcome run = c.run(sandbox_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, c.out(locale::Get("en")));
  EXPECT_EQ(run.err, "");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(sandbox_.tmp())) left.push_back(entry.path().filename());
  EXPECT_THAT(left, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(E2E, BoundTest, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korvane::e2e
