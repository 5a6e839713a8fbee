// The report says what the terminal warns of, on its first page with the
// summary: a teacher forwards the report, not the terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"
#include "internal/report/testing/report_text.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

using report::testing::Flowed;
using report::testing::PageText;
using ::testing::HasSubstr;
using ::testing::Not;

// Each warning, with its label, stands on the report's first page between
// the summary and the overview.
void ExpectWarningsWithTheSummary(const Sandbox& s, const std::string& report, const Messages& m,
                                  const std::vector<std::string>& warnings) {
  const std::string first = Flowed(PageText(s.work() / report, 1));
  const std::size_t summary = first.find(Flowed(m.ReportSummary));
  const std::size_t overview = first.find(Flowed(m.ReportOverview));
  ASSERT_NE(summary, std::string::npos) << first;
  for (const std::string& warning : warnings) {
    const std::size_t at = first.find(Flowed(m.SummaryWarning + " " + warning));
    ASSERT_NE(at, std::string::npos) << warning << "\n" << first;
    EXPECT_LT(summary, at) << warning;
    EXPECT_LT(at, overview) << warning;
  }
}

// A text page and a photographed page that OCR cannot read (the fixture's
// source: make_poorly_read.sh): the findings of the text page are in the
// report, and so is the warning that page 2 was hardly read.
TEST_F(KorvaneTest, ReportNamesThePagesReadPoorly) {
  sandbox_.CopyFixture("poorly-read.pdf", "abgabe.pdf");
  for (const char* language : {"en", "de"}) {
    const Messages m = locale::Get(language);
    const Outcome run = sandbox_.Korvane({"--ui-language", language, "-r", "bericht.pdf", "abgabe.pdf"});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr(WarningLine(format::Sprintf(m.PoorlyRead, {"2"}))));
    ExpectWarningsWithTheSummary(sandbox_, "bericht.pdf", m, {format::Sprintf(m.ReportPoorlyRead, {"2"})});
  }
}

// Room for a few threads, not for one per scanner: the scanners share the
// threads there are, so each of them runs, the findings are those of a run
// without limits, and neither the terminal nor the report has a failed
// scanner to warn of. The report's writer runs under its own smaller
// address-space limit, where threads of this stack size still start (Pango
// sorts fonts on threads of its own).
TEST_F(KorvaneTest, ReportOfARunShortOfThreadsMissesNoScanner) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit cannot hold under a sanitizer";
  std::filesystem::copy_file(SourceDir() / "samples" / "aufsatz.md", sandbox_.work() / "aufsatz.md");
  const Messages m = locale::Get("en");
  const Outcome limited = sandbox_.KorvaneUnderLimits(256000, 4000000, {"-r", "bericht.pdf", "aufsatz.md"});
  ASSERT_EQ(limited.exit_code, 0) << limited.out << limited.err;
  EXPECT_THAT(limited.err, Not(HasSubstr("msg=\"scanner failed\""))) << limited.err;
  EXPECT_THAT(limited.out, Not(HasSubstr(m.SummaryWarning)));
  EXPECT_THAT(Flowed(PageText(sandbox_.work() / "bericht.pdf", 1)), Not(HasSubstr(m.SummaryWarning)));
  const Outcome free = sandbox_.Korvane({"-r", "bericht.pdf", "aufsatz.md"});
  ASSERT_EQ(free.exit_code, 0) << free.out << free.err;
  EXPECT_EQ(limited.out, free.out);
}

// A stack limit of a gigabyte, which a shell allows: the report's writer
// still starts its threads within its own address-space limit.
TEST_F(KorvaneTest, ReportIsWrittenUnderAHugeStackLimit) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit cannot hold under a sanitizer";
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Outcome run = sandbox_.KorvaneUnderLimits(1000000, 16000000, {"-r", "bericht.pdf", "findings.md"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(sandbox_.work() / "bericht.pdf"));
}

// Without warnings, the report has none.
TEST_F(KorvaneTest, ReportOfACompleteScanHasNoWarning) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Messages m = locale::Get("en");
  const Outcome run = sandbox_.Korvane({"-r", "bericht.pdf", "findings.md"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_THAT(Flowed(PageText(sandbox_.work() / "bericht.pdf", 1)), Not(HasSubstr(m.SummaryWarning)));
}

}  // namespace
}  // namespace korvane::e2e
