// End-to-end tests of a scan given hostile or careless input, as a teacher
// (or a student who wants to hide something) may give it: report paths that
// would destroy a file, text that tries to steer the terminal, byte limits
// that fall inside a character, and documents that give no text at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "internal/document/testing/pdf_writer.h"
#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"
#include "internal/platform/unicode/unicode.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Args = std::vector<std::string>;

void WriteFile(const fs::path& path, std::string_view content) { std::ofstream(path, std::ios::binary) << content; }

// What could steer a terminal: invalid UTF-8, any control character but
// the line feed (C0, DEL and C1), or a character that changes the direction
// of the text or takes no room. Empty when there is none.
std::string TerminalControls(std::string_view out) {
  if (!unicode::ValidUTF8(out)) return "invalid UTF-8";
  for (std::size_t i = 0; i < out.size();) {
    const unicode::Decoded d = unicode::DecodeRune(out, i);
    const bool control = (d.rune < 0x20 && d.rune != '\n') || (d.rune >= 0x7f && d.rune <= 0x9f);
    const bool invisible = (d.rune >= 0x200b && d.rune <= 0x200f) || (d.rune >= 0x202a && d.rune <= 0x202e) ||
                           (d.rune >= 0x2060 && d.rune <= 0x2069) || d.rune == 0xfeff;
    if (control || invisible) {
      return "U+" + std::to_string(static_cast<std::uint32_t>(d.rune)) + " at byte " + std::to_string(i);
    }
    i += static_cast<std::size_t>(d.size);
  }
  return "";
}

bool IsPdf(const fs::path& path) { return ReadFile(path).starts_with("%PDF-"); }

// Leftovers of the atomic replacement in a directory.
std::vector<std::string> TempFiles(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(".tmp-")) found.push_back(entry.path().filename());
  }
  return found;
}

// A document whose scan in English (only the rules for any language) gives
// one finding: its em dash.
struct OneEmDash {
  std::string text;
  std::string shown_heading;  // as the section line shows it
  std::string shown_context;  // as the context line shows it, before white space is folded

  std::string Output(const Messages& m, const std::string& shown_report = "") const {
    const ShownFinding f = Shown(2, "em-dash", {}, shown_heading, "—", shown_context);
    std::string out = Banner(m) + LoadAndAnalysis(m, static_cast<std::int64_t>(text.size()), "text/markdown", 1) +
                      "\n" + FindingsSection(m, {f}, false) + "\n" + SummaryBox(m, {f});
    if (!shown_report.empty()) out += SuccessLine(format::Sprintf(m.SpinnerReportSaved, {shown_report}));
    return out;
  }
};

const OneEmDash kEssay{"Ein Satz — mit Strich.\n", "", "Ein Satz — mit Strich."};

// Erase the line and move up (CSI), set the window title (OSC ended by
// BEL) and the one-byte CSI of C1, in a heading and in the text.
const OneEmDash kSteering{
    "## Bericht \x1b[2K\x1b[1A\n\nDer Text \x1b]0;pwned\x07 hat \xc2\x9b"
    "2K einen Strich — hier.\n",
    "Bericht \\x1b[2K\\x1b[1A",
    "## Bericht \\x1b[2K\\x1b[1A Der Text \\x1b]0;pwned\\x07 hat \\u009b2K einen Strich — hier."};

const std::string kEnglish = "--language=eng";

// Text that a terminal doing bidi would show in another order: an override
// to the right and isolates, in a heading and in the text.
const OneEmDash kReordering{"## Bericht \u202e\u2066X\u2069\n\nDer \u200fText \u202ehat einen Strich — hier.\n",
                            "Bericht \\u202e\\u2066X\\u2069",
                            "## Bericht \\u202e\\u2066X\\u2069 Der \\u200fText \\u202ehat einen Strich — hier."};

// A byte order mark and a zero-width space: their findings show them.
constexpr char kZeroWidth[] = "\ufeffEin\u200bSatz.\n";
std::string ZeroWidthOutput(const Messages& m) {
  constexpr char kContext[] = "\\ufeffEin\\u200bSatz.";
  const std::vector<ShownFinding> f = {Shown(2, "bom", {}, "", "\\ufeff", kContext),
                                       Shown(2, "zero-width-space", {}, "", "\\u200b", kContext)};
  return Banner(m) +
         LoadAndAnalysis(m, static_cast<std::int64_t>(std::string_view(kZeroWidth).size()), "text/markdown", 2) + "\n" +
         FindingsSection(m, f, false) + "\n" + SummaryBox(m, f);
}

struct HostileCase {
  std::string name;
  // Prepares the work directory and gives the arguments; none when the
  // case cannot be set up here.
  std::function<std::optional<Args>(const Sandbox&)> setup;
  int exit_code;
  // The whole standard output.
  std::function<std::string(const Messages&)> out;
  // What must hold of the files afterwards.
  std::function<void(const fs::path& work)> after = [](const fs::path&) {};
  std::string ui = "en";
  bool unprivileged = false;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// The essay, written as `name`, and a check that it is still byte for
// byte what it was.
std::optional<Args> Essay(const Sandbox& s, const std::string& name, Args args) {
  WriteFile(s.work() / name, kEssay.text);
  args.insert(args.begin(), kEnglish);
  return args;
}
void EssayUnchanged(const fs::path& work) { EXPECT_EQ(ReadFile(work / "essay.md"), kEssay.text); }

std::function<std::string(const Messages&)> RefusedAsDocument(const std::string& report) {
  return [report](const Messages& m) { return ErrorLine(format::Sprintf(m.ReportOverwritesDocument, {report})); };
}

std::function<std::string(const Messages&)> RefusedAsNoFile(const std::string& report, const std::string& kind) {
  return [=](const Messages& m) {
    return ErrorLine(m.ErrWrapGeneratingReport + ": " + report + ": not a regular file (" + kind + ")");
  };
}

std::function<std::string(const Messages&)> NothingRead(std::int64_t characters, const std::string& mime_type) {
  return [=](const Messages& m) {
    return Banner(m) + LoadAndAnalysis(m, characters, mime_type, 0) + "\n" + WarningLine(m.NoText);
  };
}

// A PDF of one empty page, the source of the blank image too.
std::string BlankPdf() {
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
  };
  return extract::testing::PdfOfObjects(objects);
}

// The document "cut.md": a heading whose 80-byte cut falls inside "ä" and
// a bold span whose 60-byte cut falls inside "ü".
const std::string kCut =
    "# A\n\n### " + std::string(75, 'x') + "äöü\n\nText **" + std::string(57, 'a') + "üü** und **b** und **c**.\n";

std::string CutOutput(const Messages& m) {
  const std::string heading = std::string(75, 'x') + "äöü";
  const ShownFinding bold =
      Shown(0, "bold-overuse", {std::int64_t{3}}, heading, "**" + std::string(57, 'a') + "..., **b**, **c**", kCut);
  const ShownFinding skip = Shown(1, "skipping-heading-levels", {std::int64_t{1}, std::int64_t{3}, std::int64_t{1}},
                                  heading, "### " + std::string(75, 'x') + "...", kCut);
  return Banner(m) + LoadAndAnalysis(m, static_cast<std::int64_t>(kCut.size()), "text/markdown", 2) + "\n" +
         FindingsSection(m, {bold, skip}, false) + "\n" + SummaryBox(m, {bold, skip});
}

const std::string kLongName = std::string(240, 'r') + ".pdf";

// Signs that are findings, but no letter or digit.
const std::string kDashes = "— — — … 🚀\n";

std::string DashesOutput(const Messages& m) {
  const ShownFinding dash = Shown(2, "em-dash", {}, "", "—", kDashes);
  const std::vector<ShownFinding> shown = {Shown(1, "ellipsis", {}, "", "…", kDashes), dash, dash, dash,
                                           Shown(2, "emoji", {}, "", "🚀", kDashes)};
  return Banner(m) + LoadAndAnalysis(m, static_cast<std::int64_t>(kDashes.size()), "text/markdown", 5) + "\n" +
         FindingsSection(m, shown, false) + "\n" + SummaryBox(m, shown);
}

// A page of punctuation, but no word and no finding; the text is then
// nothing but that and the page's markers.
const std::string kMarks = "(),;:!?";

const HostileCase kCases[] = {
    // The report path names the document: refused before the scan.
    {"ReportIsTheDocument",
     [](const Sandbox& s) {
       return Essay(s, "essay.md", {"essay.md", "-r", "essay.md"});
     },
     1, RefusedAsDocument("essay.md"), EssayUnchanged},
    {"ReportIsTheDocumentGerman",
     [](const Sandbox& s) {
       return Essay(s, "essay.md", {"essay.md", "-r", "./essay.md"});
     },
     1, RefusedAsDocument("./essay.md"), EssayUnchanged, "de"},
    {"ReportIsALinkToTheDocument",
     [](const Sandbox& s) {
       fs::create_symlink("essay.md", s.work() / "report.pdf");
       return Essay(s, "essay.md", {"essay.md", "-r", "report.pdf"});
     },
     1, RefusedAsDocument("report.pdf"),
     [](const fs::path& work) {
       EssayUnchanged(work);
       EXPECT_EQ(fs::read_symlink(work / "report.pdf"), "essay.md");
     }},
    {"ReportIsAHardLinkOfTheDocument",
     [](const Sandbox& s) {
       auto args = Essay(s, "essay.md", {"essay.md", "-r", "report.pdf"});
       fs::create_hard_link(s.work() / "essay.md", s.work() / "report.pdf");
       return args;
     },
     1, RefusedAsDocument("report.pdf"), EssayUnchanged},
    {"DocumentIsALinkToTheReport",
     [](const Sandbox& s) {
       fs::create_symlink("essay.md", s.work() / "link.md");
       return Essay(s, "essay.md", {"link.md", "--report", "essay.md"});
     },
     1, RefusedAsDocument("essay.md"), EssayUnchanged},

    // Report paths that are no regular file: refused before the scan,
    // never replaced.
    {"ReportIsADevice",
     [](const Sandbox& s) -> std::optional<Args> {
       // The null device's numbers; only root may make the node.
       if (mknod((s.work() / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::nullopt;
       return Essay(s, "essay.md", {"essay.md", "-r", "device"});
     },
     1, RefusedAsNoFile("device", "character device"),
     [](const fs::path& work) { EXPECT_TRUE(fs::is_character_file(work / "device")); }},
    {"ReportIsAFifo",
     [](const Sandbox& s) -> std::optional<Args> {
       if (mkfifo((s.work() / "fifo").c_str(), 0644) != 0) return std::nullopt;
       return Essay(s, "essay.md", {"essay.md", "-r", "fifo"});
     },
     1, RefusedAsNoFile("fifo", "named pipe"), [](const fs::path& work) { EXPECT_TRUE(fs::is_fifo(work / "fifo")); }},
    {"ReportIsADirectory",
     [](const Sandbox& s) {
       fs::create_directory(s.work() / "reports");
       return Essay(s, "essay.md", {"essay.md", "-r", "reports"});
     },
     1, RefusedAsNoFile("reports", "directory"),
     [](const fs::path& work) { EXPECT_TRUE(fs::is_empty(work / "reports")); }},

    // Existing reports are replaced whole, keeping what they were.
    {"ExistingReportKeepsItsMode",
     [](const Sandbox& s) {
       WriteFile(s.work() / "report.pdf", "last week's report");
       fs::permissions(s.work() / "report.pdf", fs::perms(0600));
       return Essay(s, "essay.md", {"essay.md", "-r", "report.pdf"});
     },
     0, [](const Messages& m) { return kEssay.Output(m, "report.pdf"); },
     [](const fs::path& work) {
       EXPECT_TRUE(IsPdf(work / "report.pdf"));
       EXPECT_EQ(fs::status(work / "report.pdf").permissions(), fs::perms(0600));
       EXPECT_THAT(TempFiles(work), IsEmpty());
     }},
    {"ReportThroughALinkKeepsTheLink",
     [](const Sandbox& s) {
       fs::create_directory(s.work() / "reports");
       WriteFile(s.work() / "reports" / "essay.pdf", "last week's report");
       fs::create_symlink("reports/essay.pdf", s.work() / "latest.pdf");
       return Essay(s, "essay.md", {"essay.md", "-r", "latest.pdf"});
     },
     0, [](const Messages& m) { return kEssay.Output(m, "latest.pdf"); },
     [](const fs::path& work) {
       EXPECT_EQ(fs::read_symlink(work / "latest.pdf"), "reports/essay.pdf");
       EXPECT_TRUE(IsPdf(work / "reports" / "essay.pdf"));
       EXPECT_THAT(TempFiles(work / "reports"), IsEmpty());
     }},
    {"ReportNameOf244Characters",
     [](const Sandbox& s) {
       return Essay(s, "essay.md", {"essay.md", "-r", kLongName});
     },
     0, [](const Messages& m) { return kEssay.Output(m, kLongName); },
     [](const fs::path& work) {
       EXPECT_TRUE(IsPdf(work / kLongName));
       EXPECT_THAT(TempFiles(work), IsEmpty());
     }},

    // Text from outside never reaches the terminal raw.
    {"ControlCharactersInTextHeadingAndFileNames",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "essay\x1b]0;t\x07.md", kSteering.text);
       return Args{kEnglish, "essay\x1b]0;t\x07.md", "-r", "report\x1b[1A\xc2\x9b.pdf"};
     },
     0, [](const Messages& m) { return kSteering.Output(m, "report\\x1b[1A\\u009b.pdf"); },
     [](const fs::path& work) { EXPECT_TRUE(IsPdf(work / "report\x1b[1A\xc2\x9b.pdf")); }},
    {"DirectionChangingCharactersInTextHeadingAndFileNames",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "essay\u202egnp.md", kReordering.text);
       return Args{kEnglish, "essay\u202egnp.md", "-r", "report\u2067.pdf"};
     },
     0, [](const Messages& m) { return kReordering.Output(m, "report\\u2067.pdf"); },
     [](const fs::path& work) { EXPECT_TRUE(IsPdf(work / "report\u2067.pdf")); }},
    {"ZeroWidthCharacters",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "zero.md", kZeroWidth);
       return Args{kEnglish, "zero.md"};
     },
     0, ZeroWidthOutput},
    {"ControlCharactersAndBadBytesInAMissingDocumentsName",
     [](const Sandbox&) { return Args{"gone\x1b[2K\x07\xc2\x85\xff.md"}; }, 1,
     [](const Messages& m) {
       return Banner(m) + ErrorLine(m.SpinnerLoadFailed) +
              ErrorLine(m.ErrWrapLoadingDocument +
                        ": cannot access document: stat gone\\x1b[2K\\x07\\u0085\\xff.md: No such file or directory");
     }},
    {"ControlCharactersInAnOptionValue",
     [](const Sandbox&) {
       return Args{"--locale", "\x1b[2Kch", "essay.md"};
     },
     1,
     [](const Messages&) {
       return ErrorLine("invalid --locale value: unknown locale: \"\\x1b[2Kch\" (valid: ch, de, at)");
     }},

    {"ControlCharactersInTheCachedLatestVersion",
     [](const Sandbox& s) {
       s.SeedUpdateCache("v99.0.0\\u001b]0;x\\u0007");
       return Essay(s, "essay.md", {"essay.md"});
     },
     0,
     [](const Messages& m) {
       return kEssay.Output(m) + "\n" +
              InfoLine(format::Sprintf(m.PassiveUpdateAvailable, {"v99.0.0\\x1b]0;x\\x07", KORVANE_VERSION}));
     }},

    // Byte limits that fall inside a character cut before it.
    {"CutsInsideACharacter",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "cut.md", kCut);
       return Args{kEnglish, "cut.md"};
     },
     0, CutOutput},

    // Documents that give no text are never called clean.
    {"UnreadableFile",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "secret.md", kEssay.text);
       fs::permissions(s.work() / "secret.md", fs::perms::none);
       return Args{"secret.md"};
     },
     1,
     [](const Messages& m) {
       return Banner(m) + ErrorLine(m.SpinnerLoadFailed) +
              ErrorLine(m.ErrWrapLoadingDocument + ": cannot access document: open secret.md: Permission denied");
     },
     [](const fs::path&) {}, "en", true},
    // With a report asked for and a newer release in the cache: neither
    // the report nor the notice follows.
    {"EmptyFile",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "empty.md", "");
       s.SeedUpdateCache("v99.0.0");
       return Args{"empty.md", "-r", "report.pdf"};
     },
     0, NothingRead(0, "text/markdown"), [](const fs::path& work) { EXPECT_FALSE(fs::exists(work / "report.pdf")); }},
    {"DashesAndEmojiWithoutLetters",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "dashes.md", kDashes);
       return Args{"dashes.md"};
     },
     0, DashesOutput},
    {"PunctuationAndPageMarkersOnly",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "marks.pdf", extract::testing::MakePdf({{.runs = {{.text = kMarks}}}}));
       return Args{"marks.pdf"};
     },
     0, NothingRead(41, "application/pdf")},
    {"BlankPdfPage",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "blank.pdf", BlankPdf());
       return Args{"blank.pdf", "-r", "report.pdf"};
     },
     0, NothingRead(32, "application/pdf"),
     [](const fs::path& work) { EXPECT_FALSE(fs::exists(work / "report.pdf")); }},
    {"BlankImage",
     [](const Sandbox& s) -> std::optional<Args> {
       WriteFile(s.work() / "page.pdf", BlankPdf());
       const Outcome rendered = s.Tool({"pdftoppm", "-png", "-r", "72", "-singlefile", "page.pdf", "blank"});
       EXPECT_EQ(rendered.exit_code, 0) << rendered.err;
       return Args{"blank.png"};
     },
     0, NothingRead(32, "image/png")},
};

class HostileInputTest : public KorvaneTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInputTest, HasItsExactOutcome) {
  const HostileCase& c = GetParam();
  const std::optional<Args> args = c.setup(sandbox_);
  if (!args) GTEST_SKIP() << "cannot be set up here";
  const Outcome run =
      c.unprivileged ? sandbox_.KorvaneUnprivileged(*args) : sandbox_.Korvane(*args, {{"KORVANE_UI_LANGUAGE", c.ui}});
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_EQ(run.out, c.out(locale::Get(c.ui)));
  EXPECT_EQ(TerminalControls(run.out), "");
  c.after(sandbox_.work());
}

INSTANTIATE_TEST_SUITE_P(E2E, HostileInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// On a terminal with colour, the only escape sequences are the program's
// own: its styles and the spinner's "erase line" after a carriage return
// (the spinner shows the file names).
TEST_F(KorvaneTest, ColouredTerminalGetsOnlyItsOwnEscapes) {
  WriteFile(sandbox_.work() / "essay\x1b]0;t\x07.md", kSteering.text);
  const Outcome run = sandbox_.KorvaneTo(
      Stdout::kTerminal, {kEnglish, "essay\x1b]0;t\x07.md", "-r", "report\x1b[1A.pdf"}, {}, {"NO_COLOR"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("\x1b[1m"));
  EXPECT_THAT(run.out, HasSubstr("report\\x1b[1A.pdf"));
  std::string rest = run.out;
  const std::string erase_line = "\r\x1b[2K";
  for (std::size_t at; (at = rest.find(erase_line)) != std::string::npos;) rest.erase(at, erase_line.size());
  std::string plain;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest.compare(i, 2, "\x1b[") == 0) {
      const std::size_t end = rest.find_first_not_of("0123456789;", i + 2);
      if (end != std::string::npos && rest[end] == 'm') {
        i = end;
        continue;
      }
    }
    if (rest[i] != '\r') plain += rest[i];
  }
  EXPECT_EQ(TerminalControls(plain), "") << plain;
  EXPECT_THAT(plain, Not(HasSubstr("pwned\x07")));
}

}  // namespace
}  // namespace korvane::e2e
