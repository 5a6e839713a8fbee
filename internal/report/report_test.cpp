/*
 * Tests report generation end to end. Generate writes a PDF into a per-test temporary directory,
 * and the tests read it back through pdftotext (PageText, PageCount, Flowed) to check what a
 * reader sees. The fixture creates that directory before each test and removes it afterwards. A
 * parameterized suite runs the rendering checks once with English and once with German messages,
 * comparing against the locale strings and a few per-language literals. Separate tests cover the
 * error paths: no findings at all, and an output directory that does not exist.
 */
#include "internal/report/report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>

#include "internal/platform/format/format.h"
#include "internal/report/testing/report_text.h"

namespace korvane::report {
namespace {

namespace fs = std::filesystem;
using korvane::report::testing::Flowed;
using korvane::report::testing::PageCount;
using korvane::report::testing::PageText;
using korvane::report::testing::Region;
using scanner::Confidence;
using scanner::Finding;
using ::testing::HasSubstr;
using ::testing::Not;

// Text that must come out literally: markup characters, quotes, emoji and
// right-to-left script.
constexpr std::string_view kTricky = "<b>Fish & \"Chips\"</b> 'n' 😀 שלום";

// About thirty findings across rules, confidences, pages and headings, in
// the order the terminal prints them (low first).
std::vector<Finding> Findings() {
  // Finding i takes rule kRules[i % 10], so each of the ten rules appears exactly three times
  // among the 30 findings.
  constexpr std::array<std::string_view, 10> kRules = {
      "em-dash",       "emoji",         "smart-quotes", "ellipsis",   "chatbot-phrases",
      "ai-vocabulary", "rule-of-three", "bold-overuse", "label-list", "minus-sign"};
  std::vector<Finding> findings;
  for (int i = 0; i < 30; ++i) {
    Finding f;
    f.RuleID = scanner::SharedString(std::string(kRules[static_cast<std::size_t>(i) % kRules.size()]));
    f.ScannerID = f.RuleID;
    f.DescriptionKey = scanner::SharedString("no-such-key");
    f.Description = "Description of finding " + std::to_string(i + 1);
    // Indices 0–11 are low (12), 12–22 medium (11) and 23–29 high (7). These counts are what the
    // count-box regex "30 +7 +11 +12" expects further down.
    f.Confidence = i < 12 ? Confidence::kLow : i < 23 ? Confidence::kMedium : Confidence::kHigh;
    f.TextFragment = "fragment " + std::to_string(i + 1);
    // Pages cycle 0, 1, 2, 3.
    f.Page = i % 4;
    // Every third finding (i = 0, 3, 6, …) has an empty heading. The rest alternate between
    // "Heading 1" and "Heading 2".
    f.Heading = scanner::SharedString(i % 3 == 0 ? "" : "Heading " + std::to_string(i % 3));
    findings.push_back(f);
  }
  // Finding 7 is card #8. Its fragment carries markup, quotes, an emoji and Hebrew, so escaping
  // and bidirectional text are exercised inside a card.
  findings[7].TextFragment = std::string(kTricky);
  // Finding 8 gets a heading with angle brackets and an ampersand. It must appear verbatim in the
  // PDF.
  findings[8].Heading = scanner::SharedString("Kapitel <2> & mehr");
  return findings;
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parameterized test names carry a "/suffix" such as "/en". That slash is replaced so the name
    // stays one path component. The pid keeps concurrent runs of the binary in separate
    // directories.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() / ("korvane-report-test-" + std::to_string(getpid()) + "-" + name);
    fs::create_directories(dir_);
  }
  // Runs whether the test passed or failed, so written PDFs never outlive the test.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Both locales must refuse an empty finding list with their own ReportNoFindings text, and must
// not create the output file.
TEST_F(ReportTest, NoFindingsWritesNothing) {
  const fs::path out = dir_ / "r.pdf";
  for (const char* lang : {"en", "de"}) {
    const locale::Messages m = locale::Get(lang);
    const Status s = Generate({}, {}, "essay.pdf", out, m);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message(), m.ReportNoFindings);
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(ReportTest, FailuresAreWrapped) {
  // The parent directory "missing" does not exist, so saving fails. The expected message records
  // the chain of prefixes Generate adds, and shows the save first creating a ".tmp-*" file beside
  // the target.
  const fs::path out = dir_ / "missing" / "r.pdf";
  const Status s = Generate(Findings(), {}, "essay.pdf", out, locale::Get("en"));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message(), "generating PDF: saving PDF: creating temp file: createtemp " +
                                     (dir_ / "missing" / ".tmp-*").string() + ": no such file or directory");
}

// Expected strings per language that are not taken from Messages. PrintTo shows only the code, so
// failures name the parameter briefly.
struct Language {
  std::string code;
  std::vector<std::string> headings;
  std::string page_of;  // "Page %d of "
  std::string low_label;
  friend void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }
};

class RenderedReportTest : public ReportTest, public ::testing::WithParamInterface<Language> {};

TEST_P(RenderedReportTest, ShowsEverythingOnEveryPage) {
  const Language& lang = GetParam();
  const locale::Messages m = locale::Get(lang.code);
  const std::vector<Finding> findings = Findings();
  // No ".pdf" extension. PageCount and PageText read `out` itself, so Generate must write to
  // exactly the path given.
  const fs::path out = dir_ / "Bericht";  // no extension
  // Expected to render as "2, 4" through ReportPoorlyRead and as 17 through ReportFailedScans.
  const Warnings warnings{.PoorlyReadPages = {2, 4}, .FailedScanners = 17};
  // A Windows-style source path. Only "essay.pdf" is later required to appear somewhere.
  const Status s = Generate(findings, warnings, "C:\\Abgaben\\essay.pdf", out, m);
  ASSERT_TRUE(s) << s.error().message();

  const int pages = PageCount(out);
  // At least two pages, so the running-title and counter checks also cover a page after the first.
  ASSERT_GE(pages, 2);
  std::string all;
  for (int p = 1; p <= pages; ++p) {
    // Line breaks depend on the fonts installed, so each page is compared in flowed form.
    const std::string text = Flowed(PageText(out, p));
    all += text + " ";
    // For English with p = 2 of 3 pages, this expects "Page 2", then ReportPageCounterOf, then
    // "3", all flowed.
    EXPECT_THAT(text,
                HasSubstr(Flowed(lang.page_of + std::to_string(p) + m.ReportPageCounterOf + std::to_string(pages))))
        << "page " << p;
    EXPECT_THAT(text, HasSubstr(m.ReportCopyright)) << "page " << p;
    // The running title stands in the top margin of every page but the
    // first.
    EXPECT_EQ(Flowed(PageText(out, p, Region::kTopMargin)), p == 1 ? "" : "Vestrel Korvane") << "page " << p;
  }

  // The four count boxes side by side: total, high, medium, low.
  EXPECT_THAT(PageText(out, 1, Region::kLayout), ::testing::ContainsRegex("30 +7 +11 +12\n"));
  // The warnings stand with the summary, on the first page, before the
  // overview.
  const std::string first = Flowed(PageText(out, 1));
  // Position of the third heading ("Overview" / "Übersicht") on page 1. Both warnings must come
  // before it.
  const std::size_t overview = first.find(Flowed(lang.headings[2]));
  for (const std::string& warning :
       {format::Sprintf(m.ReportPoorlyRead, {"2, 4"}), format::Sprintf(m.ReportFailedScans, {std::int64_t{17}})}) {
    // A warning renders as SummaryWarning, a blank, then the formatted message.
    const std::size_t at = first.find(Flowed(m.SummaryWarning + " " + warning));
    EXPECT_NE(at, std::string::npos) << warning << "\n" << first;
    EXPECT_LT(at, overview) << warning;
  }
  // Headings may fall on any page, so they are searched in the joined text of all pages.
  for (const std::string& heading : lang.headings) EXPECT_THAT(all, HasSubstr(Flowed(heading)));
  EXPECT_THAT(all, HasSubstr("essay.pdf"));
  for (const Finding& f : findings) {
    EXPECT_THAT(all, HasSubstr(std::string(f.RuleID)));
    EXPECT_THAT(all, HasSubstr(Flowed(f.Description)));
  }
  // The cards keep the order given, numbered from 1.
  std::size_t last = 0;
  // Each search starts at the previous card's position, so the card numbers must appear in
  // ascending order. The trailing " — " stops "#1" from matching "#10".
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const std::size_t at = all.find("#" + std::to_string(i + 1) + " — ", last);
    ASSERT_NE(at, std::string::npos) << "card " << i + 1;
    // The trailing blank stops "Description of finding 1" from matching inside "… 10". The
    // description must follow its own card number.
    EXPECT_LT(at, all.find(Flowed(findings[i].Description) + " ", at)) << "card " << i + 1;
    last = at;
  }
  EXPECT_THAT(all, HasSubstr(lang.low_label));
  // Only the left-to-right part of kTricky is checked literally. The Hebrew word is checked in
  // either order on the next line.
  EXPECT_THAT(all, HasSubstr("<b>Fish & \"Chips\"</b> 'n' 😀"));
  // pdftotext gives right-to-left text in visual order.
  EXPECT_TRUE(all.find("שלום") != std::string::npos || all.find("םולש") != std::string::npos);
  EXPECT_THAT(all, HasSubstr("Kapitel <2> & mehr"));
  EXPECT_THAT(all, HasSubstr(Flowed(m.ReportFooter)));
}

// A report of a scan without warnings has no warning line.
TEST_F(ReportTest, NoWarningsNoWarningLine) {
  const locale::Messages m = locale::Get("en");
  const fs::path out = dir_ / "r.pdf";
  ASSERT_TRUE(Generate(Findings(), {}, "essay.pdf", out, m));
  EXPECT_THAT(PageText(out, 1), Not(HasSubstr(m.SummaryWarning)));
}

// The name generator yields "…/en" and "…/de". SetUp turns those into directory names.
INSTANTIATE_TEST_SUITE_P(BothLanguages, RenderedReportTest,
                         ::testing::Values(Language{"en",
                                                    {"Vestrel Korvane Analysis Report", "Summary", "Overview",
                                                     "Detailed Findings"},
                                                    "Page ",
                                                    "low confidence"},
                                           Language{"de",
                                                    {"Vestrel Korvane Analysebericht", "Zusammenfassung", "Übersicht",
                                                     "Detaillierte Ergebnisse"},
                                                    "Seite ",
                                                    "tiefe Wahrscheinlichkeit"}),
                         [](const auto& info) { return info.param.code; });

}  // namespace
}  // namespace korvane::report
