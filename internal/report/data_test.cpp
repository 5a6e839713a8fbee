/*
 * Checks that report data keeps findings in order with their counts, localised labels and
 * warnings, and checks BaseName, ConfidenceClass and Base64 on their own. Findings come from Make,
 * and the fixture pins the time zone and a fixed time so the timestamp is exact.
 */
#include "internal/report/data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace korvane::report {
namespace {

using scanner::Confidence;
using scanner::Finding;
using ::testing::StartsWith;

// The fragment and context carry angle brackets, a comment marker and line breaks so the tests can
// show they pass through uncleaned; the scanner ID is the rule with "-scanner" appended.
Finding Make(const std::string& rule, Confidence c, std::int64_t page = 1, const std::string& heading = "") {
  Finding f;
  f.ScannerID = scanner::SharedString(rule + "-scanner");
  f.RuleID = scanner::SharedString(rule);
  f.Description = "English " + rule;
  f.DescriptionKey = scanner::SharedString(rule);
  f.Confidence = c;
  f.TextFragment = "frag <" + rule + ">\n<!-- page 2 -->";
  f.Context = scanner::SharedString("ctx\n\n" + rule);
  f.Page = page;
  f.Heading = scanner::SharedString(heading);
  return f;
}

class BuildReportDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The zone is set through the environment and then applied with tzset, so LocalMinute's
    // localtime_r uses UTC instead of the host's zone.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // 2026-12-16 09:05:59 UTC
  const std::chrono::system_clock::time_point now_ = std::chrono::system_clock::from_time_t(1797411959);
};

TEST_F(BuildReportDataTest, CountsAndRowsInOrder) {
  const locale::Messages m = locale::Get("en");
  // The fourth finding has confidence 7, outside the three levels, so it is counted under none.
  const std::vector<Finding> findings = {Make("em-dash", Confidence::kLow),
                                         Make("emoji", Confidence::kHigh, 0, "Intro"),
                                         Make("smart-quotes", Confidence::kMedium),
                                         Make("odd", static_cast<Confidence>(7)), Make("ellipsis", Confidence::kLow)};
  const ReportData data = BuildReportData(findings, {}, "/tmp/Abgaben/essay.pdf", m, now_);

  EXPECT_EQ(data.DocumentName, "essay.pdf");
  EXPECT_EQ(data.DocumentPath, "/tmp/Abgaben/essay.pdf");
  EXPECT_EQ(data.GeneratedAt, "2026-12-16 09:05");
  // TotalCount counts all five findings while the three level counts sum to 4, because the finding
  // at level 7 adds to none of them.
  EXPECT_EQ(data.TotalCount, 5);
  EXPECT_EQ(data.HighCount, 1);
  EXPECT_EQ(data.MediumCount, 1);
  // Only em-dash and ellipsis count here; the level-7 finding is not added to the low count.
  EXPECT_EQ(data.LowCount, 2);
  EXPECT_EQ(data.Labels.Title, "Vestrel Korvane Report — essay.pdf");
  EXPECT_EQ(data.Labels.PageCounterOf, " of ");
  EXPECT_EQ(data.Labels.Footer, m.ReportFooter);

  ASSERT_EQ(data.Findings.size(), 5u);
  // The second finding gets Index 2 because indices start at 1.
  const FindingData& emoji = data.Findings[1];
  EXPECT_EQ(emoji.Index, 2);
  EXPECT_EQ(emoji.ScannerID, "emoji-scanner");
  EXPECT_EQ(emoji.RuleID, "emoji");
  EXPECT_EQ(emoji.Confidence, "high confidence");
  EXPECT_EQ(emoji.ConfidenceClass, "high");
  // A page of 0 is carried through as it is; the renderer's HasPage is false for it.
  EXPECT_EQ(emoji.Page, 0);
  EXPECT_EQ(emoji.Heading, "Intro");
  // Nothing is cleaned: markers and line breaks stay.
  EXPECT_EQ(emoji.TextFragment, "frag <emoji>\n<!-- page 2 -->");
  EXPECT_EQ(emoji.Context, "ctx\n\nemoji");
  EXPECT_EQ(emoji.Description, m.FormatFinding("emoji", "English emoji", {}));

  const FindingData& odd = data.Findings[3];
  // The label falls back to the level's own text, while the class falls to "low" through
  // ConfidenceClass's default branch.
  EXPECT_EQ(odd.Confidence, "unknown");
  EXPECT_EQ(odd.ConfidenceClass, "low");
  EXPECT_EQ(odd.Description, "English odd");  // no template for the key
}

TEST_F(BuildReportDataTest, GermanLabels) {
  // A Windows path with a drive and backslashes still gives the bare file name.
  const ReportData data = BuildReportData(std::vector{Make("emoji", Confidence::kLow)}, {}, "C:\\Abgaben\\aufsatz.docx",
                                          locale::Get("de"), now_);
  EXPECT_EQ(data.DocumentName, "aufsatz.docx");
  EXPECT_EQ(data.Labels.Title, "Vestrel Korvane Bericht — aufsatz.docx");
  EXPECT_EQ(data.Labels.PagePrefix, "S. ");
  EXPECT_EQ(data.Findings[0].Confidence, "tiefe Wahrscheinlichkeit");
}

// The terminal's warnings reach the report in the order the terminal
// prints them; a scan without them gives none.
TEST_F(BuildReportDataTest, WarningsInBothLanguages) {
  struct Case {
    Warnings warnings;
    std::string language;
    std::vector<std::string> texts;
  };
  // Empty warnings give no texts in either language, and when both kinds are present the poorly
  // read pages come before the failed scanners.
  const Case cases[] = {
      {{}, "en", {}},
      {{.PoorlyReadPages = {}, .FailedScanners = 0}, "de", {}},
      {{.PoorlyReadPages = {2, 5}, .FailedScanners = 0},
       "en",
       {"OCR could read only a small part of page(s) 2, 5 — findings there may be missing from this report; check the "
        "scan."}},
      {{.PoorlyReadPages = {}, .FailedScanners = 17},
       "en",
       {"17 scanner(s) failed — their findings are missing from this report."}},
      {{.PoorlyReadPages = {3}, .FailedScanners = 2},
       "de",
       {"Die Texterkennung konnte Seite(n) 3 nur zu einem kleinen Teil lesen — dort können Ergebnisse in diesem "
        "Bericht fehlen; bitte den Scan prüfen.",
        "2 Scanner fehlgeschlagen — ihre Ergebnisse fehlen in diesem Bericht."}},
  };
  for (const Case& c : cases) {
    const locale::Messages m = locale::Get(c.language);
    // The path "a" has no separator, so the document name is "a" as well.
    const ReportData data = BuildReportData(std::vector{Make("x", Confidence::kLow)}, c.warnings, "a", m, now_);
    EXPECT_EQ(data.Warnings, c.texts) << c.language;
    EXPECT_EQ(data.Labels.Warning, m.SummaryWarning);
  }
}

TEST_F(BuildReportDataTest, EmptyCatalogueLabelFallsBackToLevelText) {
  locale::Messages m = locale::Get("en");
  // With the medium label emptied, ConfidenceLabel uses the level's own text, which here equals
  // the class.
  m.SummaryMedium.clear();
  const ReportData data = BuildReportData(std::vector{Make("x", Confidence::kMedium)}, {}, "a", m, now_);
  EXPECT_EQ(data.Findings[0].Confidence, "medium");
  EXPECT_EQ(data.Findings[0].ConfidenceClass, "medium");
}

TEST_F(BuildReportDataTest, LogoIsAPngDataURL) {
  const ReportData data = BuildReportData(std::vector{Make("x", Confidence::kLow)}, {}, "a", locale::Get("en"), now_);
  // "iVBORw0KGgo" is the Base64 form of the PNG signature.
  EXPECT_THAT(data.LogoDataURI, StartsWith("data:image/png;base64,iVBORw0KGgo"));
  // 22 is the length of "data:image/png;base64,", and padded Base64 always has a length that is a
  // multiple of 4.
  EXPECT_EQ((data.LogoDataURI.size() - 22) % 4, 0u);
}

TEST(ConfidenceClassTest, ByLevel) {
  EXPECT_EQ(ConfidenceClass(Confidence::kHigh), "high");
  EXPECT_EQ(ConfidenceClass(Confidence::kMedium), "medium");
  EXPECT_EQ(ConfidenceClass(Confidence::kLow), "low");
  // An undefined value takes the default branch.
  EXPECT_EQ(ConfidenceClass(static_cast<Confidence>(-1)), "low");
}

TEST(BaseNameTest, BothSeparatorsAndDrives) {
  // The cases cover a drive without a separator, mixed separators, a trailing separator, the empty
  // path (".") and the root ("/").
  const std::pair<std::string, std::string> cases[] = {
      {"essay.pdf", "essay.pdf"},
      {"/home/a/essay.pdf", "essay.pdf"},
      {"C:\\Users\\a\\essay.pdf", "essay.pdf"},
      {"C:essay.pdf", "essay.pdf"},
      {"mixed/dir\\essay.pdf", "essay.pdf"},
      {"dir/sub/", "sub"},
      {"", "."},
      {"/", "/"},
  };
  for (const auto& [path, want] : cases) EXPECT_EQ(BaseName(path), want) << path;
}

// The test vectors of RFC 4648, and bytes that reach both ends of the
// alphabet.
TEST(Base64Test, StandardAlphabetWithPadding) {
  // 0xFBEFBE splits into four 6-bit digits of 62 each, giving "++++", and 0xFFFFFF into four of
  // 63, giving "////".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\0\0", 3), "AAAA"},
      {"\xff\xff\xff", "////"},
      {"\xfb\xef\xbe", "++++"},
  };
  // PrintToString shows unprintable bytes readably when a case fails.
  for (const auto& [bytes, want] : cases) EXPECT_EQ(Base64(bytes), want) << testing::PrintToString(bytes);
}

}  // namespace
}  // namespace korvane::report
