// End-to-end tests of a scan: what korvane prints for a document, with the
// options that change it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"
#include "internal/platform/term/style.h"
#include "internal/scanner/textutil/textutil.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::StartsWith;

// Confidence levels as Shown takes them. Printed lists findings in ascending order of these
// values, which is the order korvane prints them: low first.
constexpr int kLow = 0, kMedium = 1, kHigh = 2;

// findings.md: an em dash before the first heading, a left single quote
// under "Bericht", two right double quotes and an emoji under "Schluss".
// In offset order the confidences are high, low, medium, medium, high.
struct FindingsFixture {
  // Read once when the fixture is built, so each test object holds its own copy. If the file
  // cannot be read, ReadFile gives an empty text and no expected output will match.
  std::string text = ReadFile(Fixture("findings.md"));

  // Builds the expected finding for the first `needle` at or after byte `from`. Its context is
  // what ExtractContext cuts from the text around that offset with width 120. Its section is the
  // text from the first `section_from` up to the first `section_to`.
  ShownFinding At(std::string_view needle, std::size_t from, int confidence, const std::string& rule_id,
                  std::string heading, std::string_view section_from, std::string_view section_to) const {
    const std::size_t offset = text.find(needle, from);
    // An empty start marker puts the section at the top of the text; the em dash needs this
    // because it stands before the first heading.
    const std::size_t start = section_from.empty() ? 0 : text.find(section_from);
    // An empty end marker runs the section to the end of the text, as for the last heading,
    // "Schluss".
    const std::size_t end = section_to.empty() ? text.size() : text.find(section_to);
    ShownFinding f = Shown(confidence, rule_id, {}, std::move(heading), std::string(needle),
                           textutil::ExtractContext(text, static_cast<std::int64_t>(offset), 120));
    // substr takes a length, so the end offset is turned into `end - start`. For example, "#
    // Bericht" at byte 40 and "## Schluss" at byte 100 give the 60 bytes in between.
    f.section = text.substr(start, end - start);
    return f;
  }

  // In the printed order: by confidence, low first, stable within.
  std::vector<ShownFinding> Printed() const {
    // Byte offset of the first right double quote. Passing `quote + 1` as `from` finds the second
    // one: the needle is three UTF-8 bytes, so no match can start inside the first quote.
    const std::size_t quote = text.find("”");
    // The fixture's offset order is em dash (high), left quote (low), two right quotes (medium),
    // emoji (high). A stable sort by confidence gives left quote, quote, quote, em dash, emoji.
    // The em dash keeps its place ahead of the emoji because it comes first in the text.
    return {
        At("‘", 0, kLow, "left-single-quote", "Bericht", "# Bericht", "## Schluss"),
        At("”", 0, kMedium, "right-double-quote", "Schluss", "## Schluss", ""),
        At("”", quote + 1, kMedium, "right-double-quote", "Schluss", "## Schluss", ""),
        At("—", 0, kHigh, "em-dash", "", "", "# Bericht"),
        At("😀", 0, kHigh, "emoji", "Schluss", "## Schluss", ""),
    };
  }

  // The whole standard output of a scan that printed `shown` out of
  // `analysed` findings.
  std::string Output(const Messages& m, const std::vector<ShownFinding>& shown, std::int64_t analysed,
                     bool verbose) const {
    // The size passed is the byte count of the text, which korvane reports as characters.
    // `analysed` is the spinner's count and may differ from `shown.size()`. Rules switched off by
    // --disable still count in the analysis but are not shown. The summary box counts only the
    // shown findings.
    return Banner(m) + LoadAndAnalysis(m, static_cast<std::int64_t>(text.size()), "text/markdown", analysed) + "\n" +
           FindingsSection(m, shown, verbose) + "\n" + SummaryBox(m, shown);
  }
};

// Takes its argument by value and returns the filtered copy. erase_if keeps the remaining findings
// in their relative order, so the printed order still holds.
std::vector<ShownFinding> Without(std::vector<ShownFinding> findings, const std::set<std::string>& rule_ids) {
  std::erase_if(findings, [&](const ShownFinding& f) { return rule_ids.contains(f.rule_id); });
  return findings;
}

// The rule IDs on the badge lines ("#3   HIGH   em-dash") of an output.
std::vector<std::string> PrintedRuleIDs(const std::string& out) {
  std::vector<std::string> ids;
  for (const std::string& line : Lines(out)) {
    // Badge lines start with "#" and a digit. Markdown-style headings such as "# Findings" have a
    // space after the "#" and are skipped.
    if (!line.starts_with("#") || line.starts_with("# ")) continue;
    // The rule ID is the last word of the line. On a line with no space, rfind gives npos, `npos +
    // 1` wraps to 0, and the whole line is taken.
    const std::size_t last = line.rfind(' ');
    ids.push_back(line.substr(last + 1));
  }
  return ids;
}

// The IDs of the 18 language-independent scanners.
const std::string kIndependentScanners =
    "em-dash,en-dash-word-join,smart-quotes,ellipsis,non-breaking-space,invisible-space,minus-sign,label-list,"
    "colon-bullet-cascade,chatgpt-artifacts,chatbot-phrases,meta-disclaimer-signature,placeholder-text,"
    "bold-overuse,thematic-break,emoji,skipping-heading-levels,rule-of-three";

// Each test gets a fresh sandbox from KorvaneTest and a freshly read fixture. The tessdata check
// in TearDown runs after every test here.
class ScanTest : public KorvaneTest {
 protected:
  FindingsFixture fixture_;
};

// ---------------------------------------------------------------------------
// Findings: format, order, interface language and the verbose switch.

struct OutputCase {
  // Used as the generated test name and printed by PrintTo, so it must be a valid test-name
  // suffix.
  std::string name;
  std::vector<std::string> args;  // before the document
  std::map<std::string, std::string> env;
  std::string ui;  // language of the expected texts
  // Whether the expected findings section is rendered in its verbose form.
  bool verbose;
};
// gtest calls this to describe a parameter in failure messages; without it, the struct would be
// printed as raw bytes.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class FindingsOutputTest : public ScanTest, public ::testing::WithParamInterface<OutputCase> {};

// The document path is appended after the case's options. Stdout must match byte for byte. Five
// findings are analysed in every case, and stderr must stay empty because the cases log nothing at
// their level.
TEST_P(FindingsOutputTest, PrintsEveryFindingInOrderWithSummary) {
  const OutputCase& c = GetParam();
  sandbox_.CopyFixture("findings.md", "findings.md");
  std::vector<std::string> args = c.args;
  args.push_back("findings.md");
  const Outcome run = sandbox_.Korvane(args, c.env);
  const Messages m = locale::Get(c.ui);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, fixture_.Output(m, fixture_.Printed(), 5, c.verbose));
  EXPECT_EQ(run.err, "");
}

// UI language precedence: --ui-language over KORVANE_UI_LANGUAGE over LANG. The environment value
// is matched without regard to case ("DE" gives German), but a regional form "de-CH" falls back to
// English, while LANG "de_CH.UTF-8" gives German. A flag naming an unsupported language still wins
// and gives English. KORVANE_VERBOSE accepts "true", "TRUE", "1" and "t"; "false", "0", "F" and
// empty leave it off.
INSTANTIATE_TEST_SUITE_P(
    E2E, FindingsOutputTest,
    ::testing::Values(
        OutputCase{"DefaultEnglish", {}, {}, "en", false},
        OutputCase{"EnvironmentGerman", {}, {{"KORVANE_UI_LANGUAGE", "de"}}, "de", false},
        OutputCase{"EnvironmentGermanCapitals", {}, {{"KORVANE_UI_LANGUAGE", "DE"}}, "de", false},
        OutputCase{"EnvironmentOtherIsEnglish", {}, {{"KORVANE_UI_LANGUAGE", "de-CH"}}, "en", false},
        OutputCase{"SystemGerman", {}, {{"LANG", "de_CH.UTF-8"}}, "de", false},
        OutputCase{"SystemFrenchIsEnglish", {}, {{"LANG", "fr_FR.UTF-8"}}, "en", false},
        OutputCase{"FlagGermanOverEnvironment", {"--ui-language", "de"}, {{"KORVANE_UI_LANGUAGE", "en"}}, "de", false},
        OutputCase{"FlagEnglishOverSystem", {"--ui-language", "en"}, {{"LANG", "de_DE.UTF-8"}}, "en", false},
        OutputCase{"FlagOtherIsEnglish", {"--ui-language", "fr"}, {{"KORVANE_UI_LANGUAGE", "de"}}, "en", false},
        OutputCase{"VerboseShort", {"-v"}, {}, "en", true},
        OutputCase{"VerboseLongGerman", {"--verbose", "--ui-language", "de"}, {}, "de", true},
        OutputCase{"VerboseEnvTrue", {}, {{"KORVANE_VERBOSE", "true"}}, "en", true},
        OutputCase{"VerboseEnvOne", {}, {{"KORVANE_VERBOSE", "1"}}, "en", true},
        OutputCase{"VerboseEnvUpperTrue", {}, {{"KORVANE_VERBOSE", "TRUE"}}, "en", true},
        OutputCase{"VerboseEnvT", {}, {{"KORVANE_VERBOSE", "t"}}, "en", true},
        OutputCase{"VerboseEnvFalse", {}, {{"KORVANE_VERBOSE", "false"}}, "en", false},
        OutputCase{"VerboseEnvZero", {}, {{"KORVANE_VERBOSE", "0"}}, "en", false},
        OutputCase{"VerboseEnvEmpty", {}, {{"KORVANE_VERBOSE", ""}}, "en", false},
        OutputCase{"VerboseEnvF", {}, {{"KORVANE_VERBOSE", "F"}}, "en", false},
        OutputCase{"LogLevelErrorChangesNothing", {"--log-level", "error"}, {}, "en", false}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// --disable: scanner IDs switch scanners off, anything else drops findings.

struct DisableCase {
  std::string name;
  std::vector<std::string> args;  // before the document
  std::map<std::string, std::string> env;
  // Passed to Without to derive the expected findings from the full list.
  std::set<std::string> dropped;     // rule IDs no longer printed
  // Drops by one for each scanner switched off (5 to 4 for em-dash), but not for a rule, whose
  // findings are still analysed.
  std::int64_t analysed;             // the analysis spinner's count
  std::vector<std::string> records;  // in the info log, in this order
};
// Prints only the case name in gtest failure messages.
void PrintTo(const DisableCase& c, std::ostream* os) { *os << c.name; }

class DisableTest : public ScanTest, public ::testing::WithParamInterface<DisableCase> {};

// The info log level makes korvane write its disable records to stderr.
TEST_P(DisableTest, DropsScannersAndRules) {
  const DisableCase& c = GetParam();
  sandbox_.CopyFixture("findings.md", "findings.md");
  std::vector<std::string> args = {"--log-level", "info"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("findings.md");
  const Outcome run = sandbox_.Korvane(args, c.env);
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, fixture_.Output(m, Without(fixture_.Printed(), c.dropped), c.analysed, false));
  // Each record is searched for after the end of the previous match, so the order is checked as
  // well as the presence. A missing record only fails the expectation, and the next search starts
  // from the same place.
  std::size_t at = 0;
  for (const std::string& record : c.records) {
    const std::size_t found = run.err.find(record, at);
    EXPECT_NE(found, std::string::npos) << "missing or out of order: " << record << "\nstderr:\n" << run.err;
    if (found != std::string::npos) at = found + record.size();
  }
}

// Worked cases. "em-dash, emoji" splits into "em-dash" and " emoji". The blank is kept, so "
// emoji" matches no scanner, is logged as a quoted rule ID and drops nothing. ",em-dash,,emoji,"
// yields five parts: three empty rule entries plus two scanners, so 5 - 2 = 3 are analysed.
// Repeated -d flags add up. A -d flag replaces KORVANE_DISABLE rather than adding to it. With
// region "de", the swiss-german ID is logged as a rule.
INSTANTIATE_TEST_SUITE_P(
    E2E, DisableTest,
    ::testing::Values(
        DisableCase{"Scanner", {"-d", "em-dash"}, {}, {"em-dash"}, 4, {"msg=\"disabled scanner\" id=em-dash"}},
        DisableCase{"RuleOfARunningScanner",
                    {"--disable", "right-double-quote"},
                    {},
                    {"right-double-quote"},
                    5,
                    {"msg=\"disabled rule\" id=right-double-quote"}},
        DisableCase{"PartsAreNotTrimmed",
                    {"--disable", "em-dash, emoji"},
                    {},
                    {"em-dash"},
                    4,
                    {"msg=\"disabled scanner\" id=em-dash", "msg=\"disabled rule\" id=\" emoji\""}},
        // Empty parts disable nothing; they are logged as the others.
        DisableCase{
            "EmptyPartsAreKept",
            {"-d", ",em-dash,,emoji,"},
            {},
            {"em-dash", "emoji"},
            3,
            {"msg=\"disabled rule\" id=\"\"", "msg=\"disabled scanner\" id=em-dash", "msg=\"disabled rule\" id=\"\"",
             "msg=\"disabled scanner\" id=emoji", "msg=\"disabled rule\" id=\"\""}},
        DisableCase{"EmptyPartsFromEnvironment",
                    {},
                    {{"KORVANE_DISABLE", "em-dash,"}},
                    {"em-dash"},
                    4,
                    {"msg=\"disabled scanner\" id=em-dash", "msg=\"disabled rule\" id=\"\""}},
        DisableCase{"RepeatedAndCommaSeparated",
                    {"-d", "em-dash", "-d", "emoji,left-single-quote"},
                    {},
                    {"em-dash", "emoji", "left-single-quote"},
                    3,
                    {"msg=\"disabled scanner\" id=em-dash", "msg=\"disabled scanner\" id=emoji",
                     "msg=\"disabled rule\" id=left-single-quote"}},
        DisableCase{"FromEnvironment",
                    {},
                    {{"KORVANE_DISABLE", "em-dash,emoji"}},
                    {"em-dash", "emoji"},
                    3,
                    {"msg=\"disabled scanner\" id=em-dash", "msg=\"disabled scanner\" id=emoji"}},
        DisableCase{"FlagOverEnvironment",
                    {"-d", "em-dash"},
                    {{"KORVANE_DISABLE", "emoji"}},
                    {"em-dash"},
                    4,
                    {"msg=\"disabled scanner\" id=em-dash"}},
        DisableCase{"SwissGermanOutsideSwitzerlandIsARule",
                    {"--locale", "de", "-d", "swiss-german"},
                    {},
                    {},
                    5,
                    {"msg=\"disabled rule\" id=swiss-german"}},
        DisableCase{
            "UnknownIDChangesNothing", {"-d", "no-such-rule"}, {}, {}, 5, {"msg=\"disabled rule\" id=no-such-rule"}}),
    [](const auto& info) { return info.param.name; });

// em-dash and emoji switch scanners off, leaving the three quote findings to be analysed. The two
// quote rules then hide all of them, so the output ends in the clean box. No findings section,
// report or report line appears, although -r was given.
TEST_F(ScanTest, EveryFindingDisabledAsRuleGivesCleanBoxAndNoReport) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Outcome run =
      sandbox_.Korvane({"-d", "left-single-quote,right-double-quote,em-dash,emoji", "-r", "report.pdf", "findings.md"});
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 0);
  // The em-dash and emoji entries name scanners, so only the smart-quote
  // findings are counted.
  EXPECT_EQ(run.out, Banner(m) +
                         LoadAndAnalysis(m, static_cast<std::int64_t>(fixture_.text.size()), "text/markdown", 3) +
                         "\n" + CleanBox(m));
  // A run with nothing to show writes no report file at all.
  EXPECT_FALSE(fs::exists(sandbox_.work() / "report.pdf"));
}

// With --language eng exactly these 18 scanners are selected, so nothing is left to run. The
// output stops after the load line with the warning, shows no analysis line, and the exit code is
// still 0.
TEST_F(ScanTest, EverySelectedScannerDisabledWarnsNoScanners) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Outcome run = sandbox_.Korvane({"--language", "eng", "-d", kIndependentScanners, "findings.md"});
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            Banner(m) +
                SuccessLine(format::Sprintf(m.SpinnerLoadSuccess,
                                            {static_cast<std::int64_t>(fixture_.text.size()), "text/markdown"})) +
                WarningLine(m.NoScanners));
  EXPECT_EQ(run.err, "");
}

// ---------------------------------------------------------------------------
// Document language and region select the scanners.

struct SelectionCase {
  // Each case scans eszett.md, whose only possible finding here is the ß.
  std::string name;
  std::vector<std::string> args;  // before the document
  std::map<std::string, std::string> env;
  std::string record;  // the "selected scanners" record
  bool eszett;         // whether the Swiss-German rule reports the ß
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class SelectionTest : public ScanTest, public ::testing::WithParamInterface<SelectionCase> {};

// Region "ch" (the default) adds one scanner to German, 28 to 29. That scanner reports the ß, so
// it must be the only rule printed. Otherwise the output ends in the clean box.
TEST_P(SelectionTest, SelectsScannersByLanguageAndRegion) {
  const SelectionCase& c = GetParam();
  sandbox_.CopyFixture("eszett.md", "eszett.md");
  std::vector<std::string> args = {"--log-level", "info"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("eszett.md");
  const Outcome run = sandbox_.Korvane(args, c.env);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, HasSubstr(c.record));
  if (c.eszett) {
    EXPECT_THAT(PrintedRuleIDs(run.out), ::testing::ElementsAre("eszett")) << run.out;
  } else {
    EXPECT_THAT(run.out, EndsWith(CleanBox(locale::Get("en"))));
  }
}

// The region is trimmed and case-folded (" CH " is Swiss), and an empty region counts as the Swiss
// default. The language keeps its case: "DEU" is not "deu" and gets only the 18 independent
// scanners. Flags win over KORVANE_LANGUAGE.
INSTANTIATE_TEST_SUITE_P(
    E2E, SelectionTest,
    ::testing::Values(
        SelectionCase{
            "DefaultGermanSwiss", {}, {}, "msg=\"selected scanners for language\" language=deu scanners=29", true},
        SelectionCase{"RegionGermany", {"--locale", "de"}, {}, "language=deu scanners=28", false},
        SelectionCase{
            "RegionAustriaFromEnvironment", {}, {{"KORVANE_LOCALE", "at"}}, "language=deu scanners=28", false},
        SelectionCase{"RegionCapitalsWithBlanks", {"--locale", " CH "}, {}, "language=deu scanners=29", true},
        SelectionCase{"RegionEmptyIsSwiss", {"--locale", ""}, {}, "language=deu scanners=29", true},
        SelectionCase{"EnglishSelectsIndependentRules",
                      {"--language", "eng"},
                      {},
                      "msg=\"selected scanners for language\" language=eng scanners=18",
                      false},
        SelectionCase{"LanguageKeepsItsCase", {"-l", "DEU"}, {}, "language=DEU scanners=18", false},
        SelectionCase{"LanguageFlagOverEnvironment",
                      {"--language", "deu"},
                      {{"KORVANE_LANGUAGE", "eng"}},
                      "language=deu scanners=29",
                      true},
        SelectionCase{"LanguageFromEnvironment", {}, {{"KORVANE_LANGUAGE", "eng"}}, "language=eng scanners=18", false}),
    [](const auto& info) { return info.param.name; });

// ASSERT stops at the first missing record, so `at` is never advanced from npos. The characters
// field is the fixture's byte size.
TEST_F(ScanTest, AnalysisRecordsCountSelectedScanners) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Outcome run = sandbox_.Korvane({"--log-level", "info", "--language", "eng", "findings.md"});
  EXPECT_EQ(run.exit_code, 0);
  const std::vector<std::string> records = {
      "msg=\"loading document\" path=findings.md",
      "msg=\"document loaded\" characters=" + std::to_string(fixture_.text.size()) + " mime_type=text/markdown",
      "msg=\"selected scanners for language\" language=eng scanners=18",
      "msg=\"starting analysis\" scanners=18",
      "msg=\"analysis complete\" findings=5 failed_scanners=0",
  };
  std::size_t at = 0;
  for (const std::string& record : records) {
    const std::size_t found = run.err.find(record, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << record << "\nstderr:\n" << run.err;
    at = found + record.size();
  }
}

// Records logged while a spinner runs are held and come out after its final
// line; the records before each spinner come out at once.
TEST_F(ScanTest, HeldRecordsFollowTheirSpinnerLine) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  // stdout and stderr share one pipe here, so `run.out` shows where each log record falls relative
  // to the spinner lines.
  const Outcome run =
      sandbox_.KorvaneTo(Stdout::kMergedWithStderr, {"--log-level", "info", "-r", "report.pdf", "findings.md"});
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 0);
  // "document loaded" is logged while the load spinner runs, so it must come after that spinner's
  // success line. "analysis complete" likewise follows the analysis line, and "report saved" the
  // report line. Records logged before a spinner starts, such as "loading document" and
  // "generating PDF report", come first.
  const std::vector<std::string> order = {
      m.BannerTitle,
      "msg=\"loading document\"",
      SuccessLine(
          format::Sprintf(m.SpinnerLoadSuccess, {static_cast<std::int64_t>(fixture_.text.size()), "text/markdown"})),
      "msg=\"document loaded\"",
      "msg=\"selected scanners for language\"",
      "msg=\"starting analysis\"",
      SuccessLine(format::Sprintf(m.SpinnerAnalysisComplete, {5})),
      "msg=\"analysis complete\"",
      "# " + m.FindingsTitle,
      "msg=\"generating PDF report\" path=report.pdf",
      SuccessLine(format::Sprintf(m.SpinnerReportSaved, {"report.pdf"})),
      "msg=\"report saved\" path=report.pdf",
  };
  // Each piece must be found after the previous one ends; ASSERT stops at the first piece that is
  // missing or out of place.
  std::size_t at = 0;
  for (const std::string& piece : order) {
    const std::size_t found = run.out.find(piece, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\noutput:\n" << run.out;
    at = found + piece.size();
  }
}

// On a terminal the badges, rule IDs and labels carry their colours, unless
// NO_COLOR is set; a pipe never gets escape sequences (every exact-output
// test above reads from one).
TEST_F(ScanTest, TerminalGetsColoursUnlessNoColor) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Messages m = locale::Get("en");
  // The unset list removes NO_COLOR from the sandbox environment for this run only, so the
  // terminal output is styled.
  const Outcome coloured = sandbox_.KorvaneTo(Stdout::kTerminal, {"findings.md"}, {}, {"NO_COLOR"});
  EXPECT_EQ(coloured.exit_code, 0);
  // Each expectation is the exact escape sequence term::Style renders for that text, so a changed
  // colour or attribute fails the test.
  EXPECT_THAT(coloured.out, AllOf(HasSubstr(term::Style("37;41;1").Render(m.BadgeHigh, true)),
                                  HasSubstr(term::Style("30;43;1").Render(m.BadgeMedium, true)),
                                  HasSubstr(term::Style("37;46").Render(m.BadgeLow, true)),
                                  HasSubstr(term::Style("90").Render("em-dash", true)),
                                  HasSubstr(term::Style("90").Render(m.LabelMatch, true)),
                                  HasSubstr(term::Style("36").Render("Schluss", true)),
                                  HasSubstr(term::Style("37;1").Render(m.BannerTitle, true))));

  // This run keeps the sandbox's NO_COLOR, so no escape sequence may appear even on a terminal.
  // The badge is followed by two spaces and the rule ID as plain text.
  const Outcome plain = sandbox_.KorvaneTo(Stdout::kTerminal, {"findings.md"});
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_THAT(plain.out, Not(HasSubstr("\x1b[")));
  EXPECT_THAT(plain.out, HasSubstr(m.BadgeHigh + "  em-dash"));
}

// ---------------------------------------------------------------------------
// A clean document, and the byte count of a text with umlauts.

TEST_F(ScanTest, CleanDocumentPrintsResultBox) {
  sandbox_.CopyFixture("clean.md", "clean.md");
  // Runs once per interface language; the same document must give the same shape of output in
  // each.
  for (const std::string ui : {"en", "de"}) {
    const Outcome run = sandbox_.Korvane({"clean.md"}, {{"KORVANE_UI_LANGUAGE", ui}});
    const Messages m = locale::Get(ui);
    EXPECT_EQ(run.exit_code, 0) << ui;
    // 54 bytes: the two umlauts count two each.
    EXPECT_EQ(run.out, Banner(m) + LoadAndAnalysis(m, 54, "text/markdown", 0) + "\n" + CleanBox(m)) << ui;
    EXPECT_EQ(run.err, "") << ui;
  }
}

TEST_F(ScanTest, CleanDocumentWritesNoReport) {
  sandbox_.CopyFixture("clean.md", "clean.md");
  // A clean document with -r set prints no report line and creates no file, the same as the
  // all-disabled case.
  const Outcome run = sandbox_.Korvane({"-r", "report.pdf", "clean.md"});
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, Banner(m) + LoadAndAnalysis(m, 54, "text/markdown", 0) + "\n" + CleanBox(m));
  EXPECT_FALSE(fs::exists(sandbox_.work() / "report.pdf"));
}

// ---------------------------------------------------------------------------
// The PDF report.

class ReportTest : public ScanTest, public ::testing::WithParamInterface<std::string> {};

// The report name carries the language so the two parameter runs cannot share a file. The output
// is the full scan output plus one report line.
TEST_P(ReportTest, IsWrittenAfterTheSummary) {
  const std::string& ui = GetParam();
  sandbox_.CopyFixture("findings.md", "findings.md");
  const std::string report = "report-" + ui + ".pdf";
  const Outcome run = sandbox_.Korvane({"--ui-language", ui, "-r", report, "findings.md"});
  const Messages m = locale::Get(ui);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, fixture_.Output(m, fixture_.Printed(), 5, false) +
                         SuccessLine(format::Sprintf(m.SpinnerReportSaved, {report})));
  ASSERT_TRUE(fs::exists(sandbox_.work() / report));
  // pdftotext writes the extracted text to stdout ("-"). The checks cover the localized heading,
  // the document name and every rule ID found.
  const Outcome text = sandbox_.Tool({"pdftotext", "-layout", report, "-"});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_THAT(text.out, AllOf(HasSubstr(m.ReportHeading), HasSubstr("findings.md"), HasSubstr("left-single-quote"),
                              HasSubstr("right-double-quote"), HasSubstr("em-dash"), HasSubstr("emoji")));
}

// The language code becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(E2E, ReportTest, ::testing::Values("en", "de"), [](const auto& info) { return info.param; });

TEST_F(ScanTest, ReportPathFromEnvironment) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  // With no -r, KORVANE_REPORT alone names the report path, relative to the work directory.
  const Outcome run = sandbox_.Korvane({"findings.md"}, {{"KORVANE_REPORT", "env-report.pdf"}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out,
              EndsWith(SuccessLine(format::Sprintf(locale::Get("en").SpinnerReportSaved, {"env-report.pdf"}))));
  EXPECT_TRUE(fs::exists(sandbox_.work() / "env-report.pdf"));
}

// A report directory that takes the file but not its bytes (a full file
// system): only writing tells, after the scan.
TEST_F(ScanTest, ReportThatCannotBeWrittenEndsWithErrorAfterSummary) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  // A newer cached release would add a notice after a completed run; its absence below shows the
  // failed write ends the run as failed.
  sandbox_.SeedUpdateCache("v99.0.0");
  fs::create_directory(sandbox_.work() / "full");
  // A 4 KiB tmpfs passes the check before the scan, since the directory is writable. It then fails
  // while the report bytes are written.
  const auto run =
      sandbox_.KorvaneWithMounts("mount -t tmpfs -o size=4k tmpfs full", {"-r", "full/report.pdf", "findings.md"});
  // An empty optional means the namespace or mount was refused.
  if (!run) GTEST_SKIP() << "no user and mount namespaces here (unshare): a full file system cannot be made";
  const Messages m = locale::Get("en");
  EXPECT_EQ(run->exit_code, 1);
  const std::string before = fixture_.Output(m, fixture_.Printed(), 5, false) + ErrorLine(m.SpinnerReportFailed);
  ASSERT_THAT(run->out, StartsWith(before));
  // Everything after the report-failed spinner line. It must be a single error line whose wrap
  // prefix is localized and whose detail carries the system's "no space left on device".
  const std::string rest = run->out.substr(before.size());
  EXPECT_THAT(rest, AllOf(StartsWith(ErrorLinePrefix(m.ErrWrapGeneratingReport + ": ")),
                          HasSubstr(": no space left on device\n")));
  EXPECT_EQ(Lines(rest).size(), 1u) << "only the error line follows, no update notice:\n" << rest;
}

// A report that cannot be written at all is refused before the scan, with
// its directory named as the report path names it: no banner, no spinner
// line, exit code 1.
struct ReportDirectoryCase {
  std::string name;
  std::string report;
  std::string ui;
  // Selects which of the two message formats the error line uses.
  bool missing;        // ReportDirectoryMissing, else ReportDirectoryNotWritable
  std::string shown;   // the directory in the error line
  // Shell commands run in the work directory inside the run's own mount namespace.
  std::string mounts;  // made first in a namespace of the run's own; empty: none
  // Needed where root's rights would pass the permission bits.
  bool unprivileged;   // run as a user whom permission bits bind
};
void PrintTo(const ReportDirectoryCase& c, std::ostream* os) { *os << c.name; }

class ReportDirectoryTest : public ScanTest, public ::testing::WithParamInterface<ReportDirectoryCase> {
 protected:
  void SetUp() override {
    sandbox_.CopyFixture("findings.md", "findings.md");
    // "ro" gets mode 0555 below, and "out" is made read-only by a bind mount in the mount cases.
    for (const char* dir : {"ro", "closed", "out"}) fs::create_directory(sandbox_.work() / dir);
    fs::permissions(sandbox_.work() / "ro", fs::perms(0555));
    // A relative link whose target directory "gone" does not exist. The error names "gone", the
    // link target's directory, not the directory holding the link.
    fs::create_symlink("gone/report.pdf", sandbox_.work() / "dangling.pdf");
  }
};

TEST_P(ReportDirectoryTest, FailsBeforeTheScan) {
  const ReportDirectoryCase& c = GetParam();
  const std::vector<std::string> args = {"--ui-language", c.ui, "-r", c.report, "findings.md"};
  // Filled by one of three runners. Only the namespace runner can return an empty optional, and
  // that case skips the test.
  std::optional<Outcome> run;
  if (!c.mounts.empty()) {
    run = sandbox_.KorvaneWithMounts(c.mounts, args);
    if (!run) GTEST_SKIP() << "no user and mount namespaces here (unshare): a read-only mount cannot be made";
  } else if (c.unprivileged) {
    run = sandbox_.KorvaneUnprivileged(args);
    // Exit code 127 with no output means the copied binary never started, so there is nothing of
    // korvane to check.
    if (run->exit_code == 127 && run->out.empty()) {
      GTEST_SKIP() << "the unprivileged user cannot run the binary: a directory above it is closed to others";
    }
  } else {
    run = sandbox_.Korvane(args);
  }
  const Messages m = locale::Get(c.ui);
  EXPECT_EQ(run->exit_code, 1);
  // The whole stdout is this one error line: the check happens before the banner is printed.
  EXPECT_EQ(run->out,
            ErrorLine(format::Sprintf(c.missing ? m.ReportDirectoryMissing : m.ReportDirectoryNotWritable, {c.shown})));
  EXPECT_EQ(run->err, "");
}

// The directory is shown as the report path spells it: "a/b" for nested missing directories and
// "./out" with its "./" kept. "WithoutWritePermission" runs unprivileged because root would pass
// the 0555 bits.
INSTANTIATE_TEST_SUITE_P(
    E2E, ReportDirectoryTest,
    ::testing::Values(ReportDirectoryCase{"MissingDirectory", "missing-dir/report.pdf", "en", true, "missing-dir", "",
                                          false},
                      ReportDirectoryCase{"MissingDirectoriesGerman", "a/b/report.pdf", "de", true, "a/b", "", false},
                      ReportDirectoryCase{"LinkIntoAMissingDirectory", "dangling.pdf", "en", true, "gone", "", false},
                      ReportDirectoryCase{"WithoutWritePermission", "ro/report.pdf", "en", false, "ro", "", true},
                      // Root passes permission bits, but no one writes to a read-only
                      // mount.
                      ReportDirectoryCase{"ReadOnlyFileSystem", "out/report.pdf", "en", false, "out",
                                          "mount --bind -o ro out out", false},
                      ReportDirectoryCase{"ReadOnlyFileSystemGerman", "./out/report.pdf", "de", false, "./out",
                                          "mount --bind -o ro out out", false}),
    [](const auto& info) { return info.param.name; });

// The current directory is named by its full path, and on a terminal the
// loading spinner never starts.
TEST_F(ScanTest, ReadOnlyCurrentDirectoryIsNamedInFull) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  // The run's directory is looked up again, so that it lies on the mount.
  const auto run =
      sandbox_.KorvaneWithMounts("mount --bind -o ro . . && cd \"$PWD\"", {"-r", "report.pdf", "findings.md"});
  if (!run) GTEST_SKIP() << "no user and mount namespaces here (unshare): a read-only mount cannot be made";
  const Messages m = locale::Get("en");
  EXPECT_EQ(run->exit_code, 1);
  // "report.pdf" has no directory part, so the current directory is checked and named by its full
  // path. fs::canonical resolves any symbolic links in the sandbox path, so the comparison uses
  // the same resolved form.
  EXPECT_EQ(run->out,
            ErrorLine(format::Sprintf(m.ReportDirectoryNotWritable, {fs::canonical(sandbox_.work()).string()})));
}

TEST_F(ScanTest, MissingReportDirectoryStopsBeforeTheLoadingSpinner) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Outcome run = sandbox_.KorvaneTo(Stdout::kTerminal, {"-r", "missing-dir/report.pdf", "findings.md"});
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 1);
  // The loading message up to its first format directive. This prefix appears in the spinner
  // whatever arguments fill it.
  const std::string loading = m.SpinnerLoading.substr(0, m.SpinnerLoading.find('%'));
  // On a terminal the spinner would write this text, so its absence shows the check ran before
  // loading. The banner title is also absent.
  EXPECT_THAT(run.out, AllOf(Not(HasSubstr(loading)), Not(HasSubstr(m.BannerTitle)),
                             HasSubstr(format::Sprintf(m.ReportDirectoryMissing, {"missing-dir"}))));
}

// ---------------------------------------------------------------------------
// Documents that cannot be loaded.

TEST_F(ScanTest, MissingDocumentFileFailsAfterLoadSpinner) {
  const Outcome run = sandbox_.Korvane({"nope.md"});
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 1);
  // The banner is printed before loading, so a load failure follows it with the failed spinner
  // line.
  const std::string head = Banner(m) + ErrorLine(m.SpinnerLoadFailed);
  ASSERT_THAT(run.out, StartsWith(head));
  const std::string error = run.out.substr(head.size());
  // Only the prefix is fixed; the system's reason after it varies, so just one line in total is
  // required.
  EXPECT_THAT(error, StartsWith(ErrorLinePrefix(m.ErrWrapLoadingDocument + ": cannot access document: ")));
  EXPECT_EQ(Lines(error).size(), 1u) << error;
}

TEST_F(ScanTest, DirectoryAsDocumentFailsWithItsPath) {
  fs::create_directory(sandbox_.work() / "folder");
  const Outcome run = sandbox_.Korvane({"folder"}, {{"KORVANE_UI_LANGUAGE", "de"}});
  const Messages m = locale::Get("de");
  EXPECT_EQ(run.exit_code, 1);
  // Only the wrap prefix is localized; the detail after it stays in English even under the German
  // interface.
  EXPECT_EQ(run.out, Banner(m) + ErrorLine(m.SpinnerLoadFailed) +
                         ErrorLine(m.ErrWrapLoadingDocument + ": path is a directory, not a file: folder"));
}

// ---------------------------------------------------------------------------
// The per-run OCR data directory.

TEST_F(ScanTest, UnusableTempDirectoryOnlyWarns) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  // A TMPDIR that does not exist blocks the per-run tessdata directory. The scan still succeeds,
  // with a warning on stderr and an unchanged stdout.
  const Outcome run = sandbox_.Korvane({"findings.md"}, {{"TMPDIR", (sandbox_.tmp() / "missing").string()}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, HasSubstr("level=WARN msg=\"failed to create tessdata temp dir, Tesseract warnings may appear\" "
                                 "error="));
  EXPECT_EQ(run.out, fixture_.Output(locale::Get("en"), fixture_.Printed(), 5, false));
}

// ---------------------------------------------------------------------------
// The notice of a newer release after a completed scan, answered from a
// fresh cache entry (the release server itself is never reachable).

TEST_F(ScanTest, NewerReleaseNoticeFollowsSummary) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  // A fresh cache entry naming a newer release lets the notice appear without any request.
  sandbox_.SeedUpdateCache("v99.0.0");
  const Outcome run = sandbox_.Korvane({"--ui-language", "de", "findings.md"});
  const Messages m = locale::Get("de");
  EXPECT_EQ(run.exit_code, 0);
  // The notice follows the summary after a blank line and names both the cached release and the
  // built KORVANE_VERSION.
  EXPECT_EQ(run.out, fixture_.Output(m, fixture_.Printed(), 5, false) + "\n" +
                         InfoLine(format::Sprintf(m.PassiveUpdateAvailable, {"v99.0.0", KORVANE_VERSION})));
}

TEST_F(ScanTest, NewerReleaseNoticeFollowsReportAndCleanBox) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  sandbox_.CopyFixture("clean.md", "clean.md");
  sandbox_.SeedUpdateCache("v99.0.0");
  const Messages m = locale::Get("en");
  // The same blank line and notice must close both a run that saved a report and a clean run.
  std::string notice = "\n";
  notice += InfoLine(format::Sprintf(m.PassiveUpdateAvailable, {"v99.0.0", KORVANE_VERSION}));

  const Outcome report = sandbox_.Korvane({"-r", "report.pdf", "findings.md"});
  EXPECT_THAT(report.out, EndsWith(SuccessLine(format::Sprintf(m.SpinnerReportSaved, {"report.pdf"})) + notice));
  const Outcome clean = sandbox_.Korvane({"clean.md"});
  EXPECT_THAT(clean.out, EndsWith(CleanBox(m) + notice));
}

TEST_F(ScanTest, NoNoticeWithoutACompletedScanOrANewerRelease) {
  sandbox_.CopyFixture("findings.md", "findings.md");
  const Messages m = locale::Get("en");
  // A cached release equal to the built version is not newer, so the output must be exactly the
  // scan output with no notice.
  sandbox_.SeedUpdateCache(KORVANE_VERSION);
  EXPECT_EQ(sandbox_.Korvane({"findings.md"}).out, fixture_.Output(m, fixture_.Printed(), 5, false));

  sandbox_.SeedUpdateCache("v99.0.0");
  // Each of the following runs ends without completing a scan: no scanners, a failed load, a
  // report directory refused before the scan. None may show the cached v99.0.0.
  const Outcome no_scanners = sandbox_.Korvane({"--language", "eng", "-d", kIndependentScanners, "findings.md"});
  EXPECT_THAT(no_scanners.out, EndsWith(WarningLine(m.NoScanners)));
  const Outcome failed_load = sandbox_.Korvane({"nope.md"});
  EXPECT_EQ(failed_load.exit_code, 1);
  EXPECT_THAT(failed_load.out, Not(HasSubstr("v99.0.0")));
  const Outcome failed_report = sandbox_.Korvane({"-r", "missing-dir/report.pdf", "findings.md"});
  EXPECT_EQ(failed_report.exit_code, 1);
  EXPECT_THAT(failed_report.out, Not(HasSubstr("v99.0.0")));
}

// ---------------------------------------------------------------------------
// The bundled samples.

// Rules the sample essay is written to trigger, in every form it ships in.
const std::vector<std::string> kSampleRules = {
    "em-dash",
    "en-dash-word-join",
    "right-double-quote",
    "ellipsis",
    "emoji",
    "bold-overuse",
    "colon-bullet-cascade",
    "rule-of-three",
    "chatbot-response-de",
    "meta-disclaimer-signature",
    "bracketed-placeholder",
    "ai-vocabulary",
    "promotional-language",
    "negative-parallelism",
    "vague-attribution",
    "hedging-stack",
    "sentence-starter-cascade",
    "superficial-analysis",
    "empty-transition-sentence",
    "heading-capitalisation-english-style",
    "ue-umlaut",
    "eszett",
    "german-quotes",
};

// What the PDF's text layer loses: the no-break space (a plain space there),
// the label form (its bold run takes in the colon) and the skipped heading
// level (headings on page 1 are not reported once the text has page markers).
// The horizontal rule survives only in the Markdown source.
const std::vector<std::string> kSampleMarkupRules = {"label-colon-list", "non-breaking-space",
                                                     "skipping-heading-levels"};

// Takes the first list by value, appends the second and returns the result, so both arguments stay
// unchanged.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ScanTest, SampleMarkdownTriggersTheRulesItShows) {
  // The sample lies in the source tree and is given by absolute path, while the run itself still
  // uses the sandbox work directory.
  const Outcome run = sandbox_.Korvane({(SourceDir() / "samples/aufsatz.md").string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // IsSupersetOf ignores order and tolerates extra or repeated rule IDs; only the listed rules
  // must appear. The Markdown source alone also shows the thematic break.
  EXPECT_THAT(PrintedRuleIDs(run.out),
              IsSupersetOf(Concat(Concat(kSampleRules, kSampleMarkupRules), {"thematic-break"})))
      << run.out;
}

TEST_F(ScanTest, SamplePdfIsReadFromItsTextLayer) {
  const Outcome run = sandbox_.Korvane({(SourceDir() / "samples/aufsatz.pdf").string(), "-r", "report.pdf"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The MIME type is printed in parentheses on the load line.
  EXPECT_THAT(run.out, HasSubstr("(application/pdf)"));
  EXPECT_EQ(run.err, "") << "every page of the text layer is located";
  EXPECT_THAT(PrintedRuleIDs(run.out), IsSupersetOf(kSampleRules)) << run.out;
  const Messages m = locale::Get("en");
  // The essay runs over two pages.
  EXPECT_THAT(Lines(run.out), AllOf(Contains("   " + m.LabelPage + " 1"), Contains("   " + m.LabelPage + " 2")));
  EXPECT_THAT(run.out, EndsWith(SuccessLine(format::Sprintf(m.SpinnerReportSaved, {"report.pdf"}))));
  EXPECT_TRUE(fs::exists(sandbox_.work() / "report.pdf"));
}

// Forced OCR (switched on through the environment) reads the rendered
// pages; the empty per-run data directory keeps Tesseract quiet.
TEST_F(ScanTest, SamplePdfByForcedOcr) {
  const Outcome run =
      sandbox_.Korvane({(SourceDir() / "samples/aufsatz.pdf").string()}, {{"KORVANE_FORCE_OCR", "true"}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out, HasSubstr("(application/pdf)"));
  // Only this subset of the sample rules is expected from the OCR text.
  EXPECT_THAT(PrintedRuleIDs(run.out),
              IsSupersetOf({"em-dash", "chatbot-response-de", "meta-disclaimer-signature", "ai-vocabulary", "eszett",
                            "german-quotes", "hedging-stack", "sentence-starter-cascade"}))
      << run.out;
}

TEST_F(ScanTest, SampleDocxIsRead) {
  // Neither the no-break space nor the horizontal rule survives in the PDF layer, but the docx
  // keeps the markup rules. The thematic break is expected only from the Markdown sample, so it is
  // not listed here.
  const Outcome run = sandbox_.Korvane({(SourceDir() / "samples/aufsatz.docx").string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("(application/vnd.openxmlformats-officedocument.wordprocessingml.document)"));
  EXPECT_THAT(PrintedRuleIDs(run.out), IsSupersetOf(Concat(kSampleRules, kSampleMarkupRules))) << run.out;
}

}  // namespace
}  // namespace korvane::e2e
