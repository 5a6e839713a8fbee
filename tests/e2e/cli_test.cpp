// End-to-end tests of start-up and the command line: version, help,
// commands versus documents, and the errors that end a run before a scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class CliTest : public KorvaneTest {
 protected:
  void SetUp() override { sandbox_.CopyFixture("findings.md", "findings.md"); }
};

// ---------------------------------------------------------------------------
// --version.

TEST_F(CliTest, VersionPrintsOneLineAndRunsNothing) {
  const std::string line = "korvane version " KORVANE_VERSION "\n";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"-v", "--version", "findings.md"}, {"--version", "findings.md"}}) {
    const Outcome run = sandbox_.Korvane(args, {{"KORVANE_UI_LANGUAGE", "de"}});
    EXPECT_EQ(run.exit_code, 0) << args.size();
    EXPECT_EQ(run.out, line) << args.size();
    EXPECT_EQ(run.err, "") << args.size();
  }
}

// ---------------------------------------------------------------------------
// Without a user configuration directory the update checker cannot be
// built, and that stops every command line, help and version included.

TEST_F(CliTest, NoConfigDirectoryStopsEveryCommandLine) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"findings.md"}}) {
    const Outcome run = sandbox_.Korvane(args, {}, {"HOME", "XDG_CONFIG_HOME"});
    EXPECT_EQ(run.exit_code, 1) << args.front();
    EXPECT_THAT(run.out, StartsWith(ErrorLinePrefix("resolving user config directory: "))) << args.front();
    EXPECT_EQ(Lines(run.out).size(), 1u) << run.out;
  }
}

// ---------------------------------------------------------------------------
// Help: --help, -h, help and h, in the start-up language.

struct HelpCase {
  std::string name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::string ui;  // language of the usage texts
  bool update;     // the help of "update" rather than of the root command
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class HelpTest : public CliTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpTest, PrintsHelpAndRunsNothing) {
  const HelpCase& c = GetParam();
  const Outcome run = sandbox_.Korvane(c.args, c.env);
  const Messages m = locale::Get(c.ui);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  if (c.update) {
    EXPECT_THAT(run.out, AllOf(HasSubstr("check"), HasSubstr("apply"), HasSubstr(m.UpdateCheckUsage),
                               HasSubstr(m.UpdateApplyUsage)));
  } else {
    EXPECT_THAT(run.out,
                AllOf(HasSubstr("korvane"), HasSubstr(m.AppUsage), HasSubstr("<document>"), HasSubstr(m.ArgDocument),
                      HasSubstr("update"), HasSubstr(m.UpdateCmdUsage), HasSubstr(m.AppCopyright)));
    for (const auto& [flag, usage] :
         std::vector<std::pair<std::string, std::string>>{{"--disable", m.FlagDisable},
                                                          {"--report", m.FlagReport},
                                                          {"--force-ocr", m.FlagForceOCR},
                                                          {"--verbose", m.FlagVerbose},
                                                          {"--log-level", m.FlagLogLevel},
                                                          {"--language", m.FlagLanguage},
                                                          {"--ui-language", m.FlagUILanguage},
                                                          {"--locale", m.FlagLocale},
                                                          {"--version", "print the version"},
                                                          {"--help", "show help"}}) {
      EXPECT_THAT(run.out, AllOf(HasSubstr(flag), HasSubstr(usage))) << flag;
    }
    // One document: the usage line must not invite "korvane *.pdf".
    const std::vector<std::string> lines = Lines(run.out);
    const auto usage =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Usage:"); });
    ASSERT_NE(usage, lines.end()) << run.out;
    EXPECT_THAT(*usage, AllOf(HasSubstr(" <document>"), Not(HasSubstr("document...")), Not(HasSubstr("[document"))));
  }
  EXPECT_THAT(run.out, Not(HasSubstr(m.BannerTitle)));
}

INSTANTIATE_TEST_SUITE_P(
    E2E, HelpTest,
    ::testing::Values(HelpCase{"LongOption", {"--help"}, {}, "en", false},
                      HelpCase{"ShortOption", {"-h"}, {}, "en", false}, HelpCase{"Command", {"help"}, {}, "en", false},
                      HelpCase{"ShortCommand", {"h"}, {}, "en", false},
                      HelpCase{"GermanFromEnvironment", {"--help"}, {{"KORVANE_UI_LANGUAGE", "DE"}}, "de", false},
                      HelpCase{"GermanFromSystem", {"help"}, {{"LANG", "de_AT.UTF-8"}}, "de", false},
                      HelpCase{
                          "UiLanguageFlagKeepsStartupLanguage", {"--ui-language", "de", "--help"}, {}, "en", false},
                      HelpCase{"UpdateAlone", {"update"}, {}, "en", true},
                      HelpCase{"UpdateGerman", {"update"}, {{"KORVANE_UI_LANGUAGE", "de"}}, "de", true},
                      HelpCase{"UpdateHelpOption", {"update", "--help"}, {}, "en", true},
                      HelpCase{"HelpForUpdate", {"help", "update"}, {}, "en", true},
                      HelpCase{"UpdateWithUnknownWord", {"update", "foo"}, {}, "en", true},
                      HelpCase{"UpdateWithWordBeforeCheck", {"update", "foo", "check"}, {}, "en", true}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The manual page (docs/korvane.1) names every option, environment variable
// and command that the help lists.

// `text` cut at every `separator`.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  for (std::string::size_type at = 0;;) {
    const std::string::size_type end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string::npos ? end : end - at));
    if (end == std::string::npos) return parts;
    at = end + separator.size();
  }
}

// What the help lists: the option names ("-h", "--help"), their environment
// variables and the commands ("help", "h").
std::vector<std::string> NamesInHelp(const std::string& help) {
  std::vector<std::string> names;
  std::string section;
  for (const std::string& line : Lines(help)) {
    if (!line.starts_with(" ")) {
      section = line;
      continue;
    }
    // The first column: "-d,--disable TEXT ... (Env:KORVANE_DISABLE)",
    // "help, h".
    std::string first = line.substr(line.find_first_not_of(' '));
    first = first.substr(0, first.find("  "));
    if (section == "Options:") {
      for (const std::string& name : SplitAt(first.substr(0, first.find(' ')), ","))
        if (name.starts_with("-")) names.push_back(name);
      std::smatch env;
      if (std::regex_search(line, env, std::regex("Env:(\\w+)"))) names.push_back(env[1]);
    } else if (section == "Subcommands:") {
      for (const std::string& name : SplitAt(first, ", ")) names.push_back(name);
    }
  }
  return names;
}

TEST_F(CliTest, ManualNamesWhatTheHelpLists) {
  const Outcome run = sandbox_.Korvane({"--help"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> names = NamesInHelp(run.out);
  EXPECT_THAT(names, ::testing::IsSupersetOf({"-d", "--disable", "KORVANE_DISABLE", "--version", "update", "h"}));

  // The text as it reads: roff writes a minus as "\-" and switches fonts
  // with "\fB" and the like.
  std::string manual = ReadFile(SourceDir() / "docs" / "korvane.1");
  ASSERT_FALSE(manual.empty());
  manual = std::regex_replace(manual, std::regex(R"(\\f[BIRP])"), "");
  manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  for (const std::string& name : names) {
    EXPECT_TRUE(std::regex_search(manual, std::regex("(^|[^-\\w])" + name + "($|[^-\\w])"))) << name;
  }
}

// ---------------------------------------------------------------------------
// A document whose name is a command.

class CommandNameTest : public CliTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CommandNameTest, DocumentNamedLikeACommandNeedsADirectoryPart) {
  const std::string& name = GetParam();
  sandbox_.CopyFixture("findings.md", name);
  const Messages m = locale::Get("en");

  const Outcome command = sandbox_.Korvane({name});
  EXPECT_EQ(command.exit_code, 0);
  EXPECT_THAT(command.out, Not(HasSubstr(m.BannerTitle)));
  EXPECT_THAT(command.out, Not(HasSubstr("em-dash")));

  for (const std::string& path : {"./" + name, (sandbox_.work() / name).string()}) {
    const Outcome scan = sandbox_.Korvane({path});
    EXPECT_EQ(scan.exit_code, 0) << path;
    EXPECT_THAT(scan.out, StartsWith(Banner(m))) << path;
    EXPECT_THAT(scan.out, HasSubstr("  em-dash\n")) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(E2E, CommandNameTest, ::testing::Values("update", "help", "h"),
                         [](const auto& info) { return info.param; });

// Only the first word can name a command: after the document every word,
// a second document or a command name, is not scanned, and a warning line
// says how many before the scan of the document runs.
struct FurtherWordsCase {
  std::string name;
  std::vector<std::string> args;
  std::int64_t further;  // words after the document
  std::map<std::string, std::string> env;
  std::string ui;  // language of the expected texts
};
void PrintTo(const FurtherWordsCase& c, std::ostream* os) { *os << c.name; }

class FurtherWordsTest : public CliTest, public ::testing::WithParamInterface<FurtherWordsCase> {};

TEST_P(FurtherWordsTest, WarnsAndScansTheDocument) {
  const FurtherWordsCase& c = GetParam();
  const Outcome run = sandbox_.Korvane(c.args, c.env);
  const Messages m = locale::Get(c.ui);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const auto bytes = static_cast<std::int64_t>(fs::file_size(sandbox_.work() / "findings.md"));
  EXPECT_THAT(run.out, StartsWith(Banner(m) + WarningLine(format::Sprintf(m.FurtherArgumentsNotScanned, {c.further})) +
                                  SuccessLine(format::Sprintf(m.SpinnerLoadSuccess, {bytes, "text/markdown"}))));
  EXPECT_THAT(run.out, HasSubstr("  em-dash\n"));
  EXPECT_THAT(run.out, AllOf(Not(HasSubstr(m.SpinnerUpdateCheckFailed)), Not(HasSubstr(m.UpdateCheckUsage))));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    E2E, FurtherWordsTest,
    ::testing::Values(
        FurtherWordsCase{"SecondDocument", {"findings.md", "nope.md"}, 1, {}, "en"},
        FurtherWordsCase{"FolderOfSubmissions", {"findings.md", "b.docx", "c.docx", "d.docx"}, 3, {}, "en"},
        FurtherWordsCase{"FolderOfSubmissionsGerman",
                         {"findings.md", "b.docx", "c.docx", "d.docx"},
                         3,
                         {{"KORVANE_UI_LANGUAGE", "de"}},
                         "de"},
        FurtherWordsCase{"UiLanguageFlagGerman", {"--ui-language", "de", "findings.md", "b.docx"}, 1, {}, "de"},
        FurtherWordsCase{
            "OptionsBetweenThem", {"findings.md", "b.docx", "-v", "c.docx", "--locale", "de"}, 2, {}, "en"},
        FurtherWordsCase{"UpdateCheck", {"findings.md", "update", "check"}, 2, {}, "en"},
        FurtherWordsCase{"Update", {"findings.md", "update"}, 1, {}, "en"},
        FurtherWordsCase{"Help", {"findings.md", "help"}, 1, {}, "en"},
        FurtherWordsCase{"ShortHelp", {"findings.md", "h"}, 1, {}, "en"},
        FurtherWordsCase{"HelpForUpdate", {"findings.md", "help", "update"}, 2, {}, "en"},
        FurtherWordsCase{"AfterAnOption", {"-l", "deu", "findings.md", "update", "apply"}, 2, {}, "en"}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The update commands, with the release server out of reach: a failure
// spinner line, then the error line with the localised prefix, exit code 1.

struct UpdateCase {
  std::string name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::string ui;  // language of the texts: the start-up's, never --ui-language
  bool apply;
};
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class UpdateCommandTest : public CliTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateCommandTest, FailsWithoutTheReleaseServer) {
  const UpdateCase& c = GetParam();
  const Outcome run = sandbox_.Korvane(c.args, c.env);
  const Messages m = locale::Get(c.ui);
  EXPECT_EQ(run.exit_code, 1);
  const std::string spinner = ErrorLine(c.apply ? m.UpdateFailed : m.SpinnerUpdateCheckFailed);
  ASSERT_THAT(run.out, StartsWith(spinner));
  const std::string error = run.out.substr(spinner.size());
  EXPECT_THAT(error, StartsWith(ErrorLinePrefix((c.apply ? m.ErrWrapApplyingUpdate : m.ErrWrapCheckingUpdates) +
                                                ": checking for updates: ")));
  EXPECT_EQ(Lines(error).size(), 1u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    E2E, UpdateCommandTest,
    ::testing::Values(UpdateCase{"Check", {"update", "check"}, {}, "en", false},
                      UpdateCase{"Apply", {"update", "apply"}, {}, "en", true},
                      UpdateCase{"CheckGerman", {"update", "check"}, {{"KORVANE_UI_LANGUAGE", "de"}}, "de", false},
                      UpdateCase{
                          "ApplyIgnoresUiLanguageFlag", {"--ui-language", "de", "update", "apply"}, {}, "en", true},
                      UpdateCase{"CheckIgnoresArguments", {"update", "check", "foo"}, {}, "en", false},
                      UpdateCase{"ApplyIgnoresArguments", {"update", "apply", "foo"}, {}, "en", true},
                      UpdateCase{"CheckIgnoresCommandNames", {"update", "check", "apply", "help"}, {}, "en", false},
                      UpdateCase{"ApplyIgnoresCommandNames", {"update", "apply", "check", "h"}, {}, "en", true}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Errors before the scan starts: the error line alone, exit code 1, no
// banner. These runs get a TMPDIR that does not exist, so that creating the
// OCR data directory would log a warning: an empty standard error shows that
// none was attempted.

struct ErrorCase {
  std::string name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::string ui;                     // language of the prefixes
  std::string message;                // after the prefixes; "MissingDocument" for that text
  std::vector<std::string> prefixes;  // Messages fields, joined with ": "
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class StartupErrorTest : public CliTest, public ::testing::WithParamInterface<ErrorCase> {};

std::string Field(const Messages& m, const std::string& name) {
  if (name == "MissingDocument") return m.MissingDocument;
  if (name == "ErrWrapConfiguringLogging") return m.ErrWrapConfiguringLogging;
  if (name == "ErrWrapInvalidLogLevel") return m.ErrWrapInvalidLogLevel;
  ADD_FAILURE() << "unknown field " << name;
  return "";
}

TEST_P(StartupErrorTest, PrintsOnlyTheErrorLine) {
  const ErrorCase& c = GetParam();
  std::map<std::string, std::string> env = c.env;
  env["TMPDIR"] = (sandbox_.tmp() / "missing").string();
  const Outcome run = sandbox_.Korvane(c.args, env);
  const Messages m = locale::Get(c.ui);
  std::string message;
  for (const std::string& prefix : c.prefixes) message += Field(m, prefix) + ": ";
  message += c.message == "MissingDocument" ? m.MissingDocument : c.message;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, ErrorLine(message));
  EXPECT_EQ(run.err, "");
}

const std::string kBadLocale = "invalid --locale value: unknown locale: \"fr\" (valid: ch, de, at)";

INSTANTIATE_TEST_SUITE_P(
    E2E, StartupErrorTest,
    ::testing::Values(
        ErrorCase{"NoArguments", {}, {}, "en", "MissingDocument", {}},
        ErrorCase{"EmptyDocument", {""}, {}, "en", "MissingDocument", {}},
        ErrorCase{"OnlyOptions", {"-v", "--locale", "de"}, {}, "en", "MissingDocument", {}},
        ErrorCase{"NoDocumentGerman", {}, {{"KORVANE_UI_LANGUAGE", "de"}}, "de", "MissingDocument", {}},
        ErrorCase{"NoDocumentUiLanguageFlag", {"--ui-language", "de"}, {}, "de", "MissingDocument", {}},
        ErrorCase{"BadLocale", {"--locale", "fr", "findings.md"}, {}, "en", kBadLocale, {}},
        ErrorCase{"BadLocaleFromEnvironment", {"findings.md"}, {{"KORVANE_LOCALE", "fr"}}, "en", kBadLocale, {}},
        ErrorCase{"BadLocaleStaysEnglishInGerman",
                  {"--ui-language", "de", "--locale", "fr", "findings.md"},
                  {},
                  "de",
                  kBadLocale,
                  {}},
        ErrorCase{"LocaleWithCountry",
                  {"--locale", "de-CH", "findings.md"},
                  {},
                  "en",
                  "invalid --locale value: unknown locale: \"de-CH\" (valid: ch, de, at)",
                  {}},
        ErrorCase{"BadLogLevel",
                  {"--log-level", "WARNING", "findings.md"},
                  {},
                  "en",
                  "unknown log level: \"WARNING\" (valid: debug, info, warn, error)",
                  {"ErrWrapConfiguringLogging", "ErrWrapInvalidLogLevel"}},
        ErrorCase{"BadLogLevelFromEnvironmentGerman",
                  {"findings.md"},
                  {{"KORVANE_LOG_LEVEL", " Verbose "}, {"KORVANE_UI_LANGUAGE", "de"}},
                  "de",
                  "unknown log level: \" Verbose \" (valid: debug, info, warn, error)",
                  {"ErrWrapConfiguringLogging", "ErrWrapInvalidLogLevel"}},
        ErrorCase{"BadLocaleReportedBeforeBadLogLevel",
                  {"--log-level", "loud", "--locale", "fr", "findings.md"},
                  {},
                  "en",
                  kBadLocale,
                  {}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Values the command-line facility cannot read.

struct UsageCase {
  std::string name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::string complaint;  // at the start of standard error; empty: none
  std::string mention;    // the error line names it
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageErrorTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrorTest, EndsWithErrorLine) {
  const UsageCase& c = GetParam();
  const Outcome run = sandbox_.Korvane(c.args, c.env);
  const Messages m = locale::Get("en");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.out, Not(HasSubstr(m.BannerTitle)));
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back(), AllOf(StartsWith(ErrorLinePrefix("")), HasSubstr(c.mention))) << run.out;
  if (!c.complaint.empty()) {
    EXPECT_THAT(run.err, StartsWith(c.complaint));
    EXPECT_THAT(run.err, AllOf(HasSubstr("--disable"), HasSubstr(m.FlagDisable))) << "the help follows the complaint";
  }
}

INSTANTIATE_TEST_SUITE_P(
    E2E, UsageErrorTest,
    ::testing::Values(UsageCase{"UnknownLongOption", {"--bogus", "findings.md"}, {}, "Incorrect Usage: ", "bogus"},
                      UsageCase{"UnknownShortOption", {"-x", "findings.md"}, {}, "Incorrect Usage: ", "-x"},
                      UsageCase{"OptionWithoutValue", {"--report"}, {}, "Incorrect Usage: ", "report"},
                      UsageCase{"UnknownOptionOfUpdateCheck", {"update", "check", "--bogus"}, {}, "", "bogus"},
                      UsageCase{"VerboseNotABoolean", {"findings.md"}, {{"KORVANE_VERBOSE", "maybe"}}, "", "maybe"},
                      UsageCase{"VerboseMixedCase", {"findings.md"}, {{"KORVANE_VERBOSE", "tRuE"}}, "", "tRuE"},
                      UsageCase{"ForceOcrNotABoolean", {"findings.md"}, {{"KORVANE_FORCE_OCR", "yes"}}, "", "yes"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korvane::e2e
