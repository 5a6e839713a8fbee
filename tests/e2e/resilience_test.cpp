// End-to-end tests with hostile and careless input: documents and settings
// that used to crash the program or drive it to gigabytes, update caches
// that hung it, and runs that end early by a signal or a closed pipe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"
#include "tests/e2e/bombs.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Polls `done` until it holds or `limit` has passed.
bool Eventually(const std::function<bool()>& done, milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A PDF of 32 pages (the sample essay 16 times), long enough to OCR that a
// signal comes while it runs.
std::string LongPdf(const Sandbox& sandbox) {
  std::vector<std::string> argv = {"pdfunite"};
  for (int i = 0; i < 16; ++i) argv.push_back((SourceDir() / "samples/aufsatz.pdf").string());
  argv.push_back("long.pdf");
  EXPECT_EQ(sandbox.Tool(argv).exit_code, 0);
  return "long.pdf";
}

// Markdown with six findings on each of its lines, so that its report takes
// WeasyPrint a while.
std::string ManyFindings(const Sandbox& sandbox) {
  std::string text = "# Bericht\n\n";
  for (int i = 0; i < 60; ++i) {
    text += "Absatz " + std::to_string(i) + " — ein „Zitat“ mit dem Wort “falsch” und … Ende.\n\n";
  }
  WriteText(sandbox.work() / "many.md", text);
  return "many.md";
}

enum class Stage { kForcedOcr, kReport };

class HostileTest : public KorvaneTest {
 protected:
  // The arguments that reach the stage.
  std::vector<std::string> ArgsFor(Stage stage) const {
    if (stage == Stage::kForcedOcr) return {"--force-ocr", LongPdf(sandbox_)};
    return {"-r", "report.pdf", ManyFindings(sandbox_)};
  }

  // Whether the run of korvane `pid` is in the stage: recognising pages on
  // its worker threads, or converting the report in a helper program.
  bool InStage(pid_t pid, Stage stage) const {
    if (stage == Stage::kReport) return !ChildrenOf(pid).empty();
    if (sandbox_.TessdataDirs().empty()) return false;
    std::error_code ec;
    const auto threads = std::distance(fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec), {});
    return threads > 2;  // beside the main and signal threads: OCR workers
  }

  // After the run: within 3 s nothing of it is left.
  void ExpectNothingLeft() const {
    EXPECT_TRUE(
        Eventually([&] { return sandbox_.Processes().empty() && sandbox_.TessdataDirs().empty(); }, milliseconds(3000)))
        << "processes left: " << ::testing::PrintToString(sandbox_.Processes());
    std::vector<std::string> reports;
    for (const auto& entry : fs::directory_iterator(sandbox_.work())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("report")) reports.push_back(name);
    }
    EXPECT_THAT(reports, IsEmpty());
  }
};

// ---------------------------------------------------------------------------
// Documents and settings that cannot be loaded: each fails with its cause
// named, instead of a crash or gigabytes of memory.

const std::string kLongLanguage(300, 'a');

struct LoadCase {
  std::string name;
  // Makes the document in the work directory and gives its path.
  std::function<std::string(const Sandbox&)> make;
  std::vector<std::string> args;  // before the document
  std::map<std::string, std::string> env;
  std::string cause;  // after "extracting document text: PATH: "
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

std::string SmallImage(const Sandbox& sandbox) {
  WriteTiff(sandbox.work() / "page.tif", {{200, 100}});
  return "page.tif";
}

const std::string kLanguageMissing = "OCR language \"" + kLongLanguage + "\" is not installed (no " + kLongLanguage +
                                     ".traineddata in " + KORVANE_TESSDATA_DIR + "; \"" + kLongLanguage +
                                     "\" is not a Tesseract language)";
const std::string kTooComplex =
    "document too large or too deeply nested to convert: pandoc exceeded its memory limit of 1024 MiB";

class LoadFailureTest : public HostileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFailureTest, NamesTheCause) {
  const LoadCase& c = GetParam();
  const std::string document = c.make(sandbox_);
  std::vector<std::string> args = c.args;
  args.push_back(document);
  const Outcome run = sandbox_.Korvane(args, c.env);
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out,
            Banner(m) + ErrorLine(m.SpinnerLoadFailed) +
                ErrorLine(m.ErrWrapLoadingDocument + ": extracting document text: " + document + ": " + c.cause));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    E2E, LoadFailureTest,
    ::testing::Values(
        LoadCase{"LongLanguageOnAnImage", SmallImage, {"-l", kLongLanguage}, {}, kLanguageMissing},
        LoadCase{
            "LongLanguageFromEnvironment", SmallImage, {}, {{"KORVANE_LANGUAGE", kLongLanguage}}, kLanguageMissing},
        LoadCase{"LongLanguageOnForcedOcr",
                 [](const Sandbox&) { return (SourceDir() / "samples/aufsatz.pdf").string(); },
                 {"--force-ocr", "-l", kLongLanguage},
                 {},
                 kLanguageMissing},
        // Four frames of 900 million pixels each after a small first one,
        // in a few kilobytes.
        LoadCase{"TiffFramesBeyondTheFirst",
                 [](const Sandbox& sandbox) {
                   WriteTiff(sandbox.work() / "bomb.tif", {{200, 100}, {30000, 30000}, {30000, 30000}, {30000, 30000}});
                   EXPECT_LT(fs::file_size(sandbox.work() / "bomb.tif"), 100'000u);
                   return std::string("bomb.tif");
                 },
                 {},
                 {},
                 "the image is too large for OCR (page 2: 30000x30000 pixels)"},
        // 200 MB of text in one paragraph, in 200 KB.
        LoadCase{"DocxZipBomb",
                 [](const Sandbox& sandbox) {
                   WriteDocxBomb(sandbox.work() / "bomb.docx", 200'000'000);
                   EXPECT_LT(fs::file_size(sandbox.work() / "bomb.docx"), 1'000'000u);
                   return std::string("bomb.docx");
                 },
                 {},
                 {},
                 kTooComplex},
        LoadCase{"DeeplyNestedHtml",
                 [](const Sandbox& sandbox) {
                   WriteText(sandbox.work() / "nested.html", NestedHtml(300'000));
                   return std::string("nested.html");
                 },
                 {},
                 {},
                 kTooComplex}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// A temporary directory that cannot be used only costs the OCR data
// directory; the scan goes on.

struct TempDirCase {
  std::string name;
  std::function<std::string(const Sandbox&)> tmpdir;
  std::string reason;
};
void PrintTo(const TempDirCase& c, std::ostream* os) { *os << c.name; }

class UnusableTempDirTest : public HostileTest, public ::testing::WithParamInterface<TempDirCase> {};

TEST_P(UnusableTempDirTest, OnlyWarns) {
  const TempDirCase& c = GetParam();
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Outcome usable = sandbox_.Korvane({"findings.md"});
  const Outcome run = sandbox_.Korvane({"findings.md"}, {{"TMPDIR", c.tmpdir(sandbox_)}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, usable.out);
  EXPECT_THAT(run.err, HasSubstr("level=WARN msg=\"failed to create tessdata temp dir, Tesseract warnings may appear\" "
                                 "error=\"" +
                                 c.reason + "\"\n"));
}

INSTANTIATE_TEST_SUITE_P(E2E, UnusableTempDirTest,
                         ::testing::Values(TempDirCase{"AFile",
                                                       [](const Sandbox& sandbox) {
                                                         WriteText(sandbox.tmp() / "file", "x");
                                                         return (sandbox.tmp() / "file").string();
                                                       },
                                                       "Not a directory"},
                                           TempDirCase{"PathTooLong",
                                                       [](const Sandbox& sandbox) {
                                                         return (sandbox.tmp() / std::string(5000, 'd')).string();
                                                       },
                                                       "File name too long"}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The update cache: anything but a small regular file at its path is no
// entry, found at once; an entry from the future is stale. The release
// server is never reachable here, so no entry means no notice.

struct CacheCase {
  std::string name;
  std::function<void(const fs::path&)> make;
};
void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class UpdateCacheTest : public HostileTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(UpdateCacheTest, GivesNoNoticeAndDoesNotHang) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Outcome without = sandbox_.Korvane({"findings.md"});
  const fs::path cache = fs::path(sandbox_.BaseEnv()["XDG_CONFIG_HOME"]) / "korvane" / "update_check.json";
  fs::create_directories(cache.parent_path());
  GetParam().make(cache);
  const Outcome run = sandbox_.Korvane({"findings.md"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, without.out);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    E2E, UpdateCacheTest,
    ::testing::Values(CacheCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
                      CacheCase{"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
                      CacheCase{"SparseFileOf400MB",
                                [](const fs::path& p) {
                                  WriteText(p, "");
                                  fs::resize_file(p, 400'000'000);
                                }},
                      CacheCase{"CheckedInTheFuture",
                                [](const fs::path& p) {
                                  WriteText(p, R"({"checked_at": "2999-01-01T00:00:00Z", "latest_version": "v99.0.0",)"
                                               R"( "download_url": "", "released": "2026-11-30T12:00:00Z"})");
                                }}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Interrupts: the helper programs end with their process groups, the
// temporary directory goes, no report is left, and the shell sees the
// signal.

struct InterruptCase {
  std::string name;
  int signal;
  Stage stage;
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class InterruptTest : public HostileTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptTest, EndsHelpersRemovesTheTempDirectoryAndDiesByTheSignal) {
  const InterruptCase& c = GetParam();
  std::vector<std::string> argv = {"sh", "-c", "\"$0\" \"$@\"; echo \"status $?\"", KorvaneBinary().string()};
  for (const std::string& a : ArgsFor(c.stage)) argv.push_back(a);
  BackgroundRun shell(argv, sandbox_.BaseEnv(), sandbox_.work());
  pid_t korvane = -1;
  ASSERT_TRUE(Eventually(
      [&] {
        const std::vector<pid_t> children = ChildrenOf(shell.pid());
        if (!children.empty()) korvane = children.front();
        return korvane > 0 && InStage(korvane, c.stage);
      },
      milliseconds(120'000)));
  kill(korvane, c.signal);
  const BackgroundRun::Ended ended = shell.Wait();
  EXPECT_THAT(ended.out, EndsWith("status " + std::to_string(128 + c.signal) + "\n"));
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(E2E, InterruptTest,
                         ::testing::Values(InterruptCase{"SigintDuringOcr", SIGINT, Stage::kForcedOcr},
                                           InterruptCase{"SigtermDuringOcr", SIGTERM, Stage::kForcedOcr},
                                           InterruptCase{"SighupDuringOcr", SIGHUP, Stage::kForcedOcr},
                                           InterruptCase{"SigintDuringReport", SIGINT, Stage::kReport},
                                           InterruptCase{"SigtermDuringReport", SIGTERM, Stage::kReport}),
                         [](const auto& info) { return info.param.name; });

// The report path is checked before the scan; while the report is being
// made, it is swapped for a link to the document. The document stays what
// it is: the report is refused as it would have been from the start.
TEST_F(HostileTest, ReportPathSwappedForTheDocumentDuringTheRun) {
  std::vector<std::string> argv = {KorvaneBinary().string()};
  for (const std::string& a : ArgsFor(Stage::kReport)) argv.push_back(a);
  const std::string essay = ReadFile(sandbox_.work() / "many.md");
  BackgroundRun run(argv, sandbox_.BaseEnv(), sandbox_.work());
  ASSERT_TRUE(Eventually([&] { return InStage(run.pid(), Stage::kReport); }, milliseconds(120'000)));
  fs::create_symlink("many.md", sandbox_.work() / "report.pdf");
  const BackgroundRun::Ended ended = run.Wait();
  const Messages m = locale::Get("en");
  EXPECT_TRUE(WIFEXITED(ended.wait_status) && WEXITSTATUS(ended.wait_status) == 1) << ended.wait_status;
  EXPECT_THAT(ended.out, EndsWith(ErrorLine(m.SpinnerReportFailed) +
                                  ErrorLine(format::Sprintf(m.ReportOverwritesDocument, {"report.pdf"}))));
  EXPECT_EQ(ReadFile(sandbox_.work() / "many.md"), essay);
  EXPECT_EQ(fs::read_symlink(sandbox_.work() / "report.pdf"), "many.md");
}

// Killed outright, korvane cannot clean up, but its helper still ends.
TEST_F(HostileTest, HelperDiesWithAKilledKorvane) {
  std::vector<std::string> argv = {KorvaneBinary().string()};
  for (const std::string& a : ArgsFor(Stage::kReport)) argv.push_back(a);
  BackgroundRun run(argv, sandbox_.BaseEnv(), sandbox_.work());
  ASSERT_TRUE(Eventually([&] { return InStage(run.pid(), Stage::kReport); }, milliseconds(120'000)));
  kill(run.pid(), SIGKILL);
  run.Wait();
  EXPECT_TRUE(Eventually([&] { return sandbox_.Processes().empty(); }, milliseconds(3000)))
      << "processes left: " << ::testing::PrintToString(sandbox_.Processes());
  for (const std::string& dir : sandbox_.TessdataDirs()) fs::remove_all(sandbox_.tmp() / dir);
}

// korvane x.pdf | head -1: the first line is shown, then korvane ends as a
// closed pipe ends a program, after the same clean-up.
TEST_F(HostileTest, ClosedOutputPipeEndsTheRun) {
  const std::string script = "set -o pipefail; \"$0\" --force-ocr \"$1\" | head -1; echo \"status $?\"";
  BackgroundRun shell({"bash", "-c", script, KorvaneBinary().string(), (SourceDir() / "samples/aufsatz.pdf").string()},
                      sandbox_.BaseEnv(), sandbox_.work());
  const BackgroundRun::Ended ended = shell.Wait();
  EXPECT_EQ(ended.out, Lines(Banner(locale::Get("en"))).front() + "\nstatus 141\n");
  EXPECT_TRUE(
      Eventually([&] { return sandbox_.Processes().empty() && sandbox_.TessdataDirs().empty(); }, milliseconds(3000)));
}

}  // namespace
}  // namespace korvane::e2e
