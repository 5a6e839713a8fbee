/*
 * Tests for the command line's terminal output: finding blocks, the summary box, the banner, the
 * report step with its held log records, and the text helpers behind them. Make builds a finding
 * with fixed fields, and Block prints it alone and strips the section title. Every print runs
 * inside a term::CapturedOutput, which must exist before the print call so that the text lands in
 * it; passing true gives the styled form with escape sequences. The FormatBlocks tests drive the
 * threaded formatter through Format, which records the order of the printed blocks, whether two
 * prints overlapped, and how many blocks waited at once.
 */
#include "cmd/korvane/output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "internal/platform/format/format.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/term/output.h"
#include "internal/platform/term/testing.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/page_markers.h"

namespace korvane::cli {
namespace {

namespace fs = std::filesystem;
using scanner::Confidence;
using scanner::Finding;
using ::testing::HasSubstr;
using ::testing::Not;

// The rule name fills both ScannerID and RuleID. The key "no-such-key" makes the printed
// description fall back to Description, which is why blocks show "Description of <rule>". Context
// holds "hit" exactly once, so the highlight tests have one place to mark. Offset only tells
// otherwise equal findings apart.
Finding Make(const std::string& rule, Confidence c, std::int64_t offset = 0) {
  Finding f;
  f.ScannerID = scanner::SharedString(rule);
  f.RuleID = scanner::SharedString(rule);
  f.DescriptionKey = scanner::SharedString("no-such-key");
  f.Description = "Description of " + rule;
  f.Confidence = c;
  f.TextFragment = "hit";
  f.Context = scanner::SharedString("before hit after");
  f.Offset = offset;
  f.Page = 1;
  return f;
}

// The printed block of the only finding, without the section title.
std::string Block(const Finding& f, bool verbose = false, const char* lang = "en") {
  analysis::Result result;
  result.Findings = {f};
  // Created before PrintFindings so that the printed text is captured; out.text() reads it
  // afterwards.
  term::CapturedOutput out;
  PrintFindings(result, verbose, locale::Get(lang));
  const std::string text = out.text();
  // Only "en" gets the English title; any other language is expected to print the German one.
  const std::string title = lang == std::string("en") ? "\n# Findings\n\n" : "\n# Ergebnisse\n\n";
  EXPECT_EQ(text.substr(0, title.size()), title);
  return text.substr(title.size());
}

// Verbose output adds the full section, with its blank line folded into one space ("Der
// ganze\n\nAbschnitt" becomes "Der ganze Abschnitt"). The lines follow a fixed order: badge line,
// description, section, match, context wrapped in "...", page, full section, then an empty line.
TEST(PrintFindingsTest, WholeBlock) {
  Finding f = Make("em-dash", Confidence::kMedium);
  f.Heading = scanner::SharedString("Einleitung");
  f.Page = 3;
  f.SectionText = scanner::SharedString("Der ganze\n\nAbschnitt");
  EXPECT_EQ(Block(f, /*verbose=*/true),
            "#1   MEDIUM   em-dash\n"
            "   Description of em-dash\n"
            "   Section: Einleitung\n"
            "   Match: hit\n"
            "   Context: ...before hit after...\n"
            "   Page: 3\n"
            "   Full section: Der ganze Abschnitt\n"
            "\n");
}

// With a real key the description comes from the locale, so the expected text is built with the
// same FormatFinding call. Page 0 prints as unknown, and no Section line appears because Make
// leaves Heading empty.
TEST(PrintFindingsTest, GermanLabelsAndDescription) {
  Finding f = Make("em-dash", Confidence::kHigh);
  f.DescriptionKey = scanner::SharedString("em-dash");
  f.Page = 0;
  const locale::Messages de = locale::Get("de");
  EXPECT_EQ(Block(f, false, "de"),
            "#1   HOCH   em-dash\n"
            "   " +
                de.FormatFinding("em-dash", "", {}) +
                "\n"
                "   Treffer: hit\n"
                "   Kontext: ...before hit after...\n"
                "   Seite: unbekannt\n"
                "\n");
}

// Low sorts first and equal confidences keep their input order (b-low before d-low). The loop over
// result.Findings afterwards proves that the vector itself was reordered, not just a printed copy.
TEST(PrintFindingsTest, SortsStablyLowFirstInPlace) {
  analysis::Result result;
  result.Findings = {Make("a-high", Confidence::kHigh, 1), Make("b-low", Confidence::kLow, 2),
                     Make("c-medium", Confidence::kMedium, 3), Make("d-low", Confidence::kLow, 4)};
  term::CapturedOutput out;
  PrintFindings(result, false, locale::Get("en"));
  const std::string text = out.text();
  EXPECT_THAT(text, HasSubstr("#1   LOW   b-low\n"));
  EXPECT_THAT(text, HasSubstr("#2   LOW   d-low\n"));
  EXPECT_THAT(text, HasSubstr("#3   MEDIUM   c-medium\n"));
  EXPECT_THAT(text, HasSubstr("#4   HIGH   a-high\n"));
  std::vector<std::string> order;
  for (const Finding& f : result.Findings) order.emplace_back(f.RuleID);
  EXPECT_THAT(order, ::testing::ElementsAre("b-low", "d-low", "c-medium", "a-high"));
}

// Every order of confidences, values outside 0 to 2 included, ends as a
// stable sort by the numeric value leaves it.
TEST(PrintFindingsTest, SortMatchesAStableSort) {
  // Includes the empty and single cases, plus -1 and 5 cast into Confidence. Sorting by the int
  // value puts -1 before 0 and 5 after 2, so out-of-range values also have a fixed place.
  const std::vector<std::vector<int>> orders = {
      {}, {1}, {0, 1, 2}, {2, 1, 0}, {1, 0}, {2, 2, 1, 1, 0, 0}, {2, 0, 2, 0, 1, 2, 0, 1, 1}, {5, -1, 0, 2, 1, 5, -1},
  };
  for (const std::vector<int>& confidences : orders) {
    analysis::Result result;
    for (std::size_t i = 0; i < confidences.size(); ++i) {
      result.Findings.push_back(Make("r" + std::to_string(i), static_cast<Confidence>(confidences[i])));
    }
    std::vector<Finding> want = result.Findings;
    // The reference order: std::ranges::stable_sort with the default less and a projection to the
    // numeric confidence.
    std::ranges::stable_sort(want, {}, [](const Finding& f) { return static_cast<int>(f.Confidence); });
    term::CapturedOutput out;
    PrintFindings(result, false, locale::Get("en"));
    EXPECT_EQ(result.Findings, want) << ::testing::PrintToString(confidences);
  }
}

// Thousands of findings are formatted a chunk at a time on several
// threads; they come out in order, each block whole, as one alone would.
TEST(PrintFindingsTest, ManyFindingsInOrder) {
  // 63, 64 and 65 straddle 64, the per-worker count the print-failure test also allows; 1000 and
  // 5000 give the threads many blocks to share.
  for (std::size_t n : {63u, 64u, 65u, 1000u, 5000u}) {
    analysis::Result result;
    std::string want = "\n# Findings\n\n";
    for (std::size_t i = 0; i < n; ++i) {
      const std::string rule = "r" + std::to_string(i);
      result.Findings.push_back(Make(rule, Confidence::kLow, static_cast<std::int64_t>(i)));
      // Numbering starts at 1, so finding i is printed as "#i+1".
      want += format::Sprintf(
          "#%d   LOW   %s\n   Description of %s\n   Match: hit\n   Context: ...before hit after...\n   Page: 1\n\n",
          {static_cast<std::int64_t>(i + 1), rule, rule});
    }
    term::CapturedOutput out;
    PrintFindings(result, false, locale::Get("en"));
    EXPECT_EQ(out.text(), want) << n << " findings";
  }
}

// What FormatBlocks handed to `print`, and the most blocks it held at once
// (made, not yet printed).
struct Printed {
  // Every block passed to print, in the order the calls came.
  std::vector<std::string> blocks;
  // Largest value of made minus printed seen at any print call.
  std::size_t most_held = 0;
  bool overlapped = false;  // two threads printed at once
};

// Each block is its index as text, so order is easy to check. before_block runs ahead of the count
// and lets a test slow one block down.
Printed Format(std::size_t n, std::size_t workers, const std::function<void(std::size_t)>& before_block = nullptr) {
  Printed out;
  std::atomic<std::size_t> made{0};
  std::atomic<bool> printing{false};
  FormatBlocks(
      n,
      [&](std::size_t i) {
        if (before_block) before_block(i);
        // Counted before the block is returned, so a block still on its way to print already
        // counts as held; most_held may overstate the backlog, never understate it.
        ++made;
        return std::to_string(i);
      },
      workers,
      [&](std::string_view block) {
        // exchange returns the previous flag: true means another thread was inside print at that
        // moment.
        if (printing.exchange(true)) out.overlapped = true;
        // made is never below the printed count, because each printed block was made first. For
        // example, 70 made with 5 printed counts as 65 held.
        out.most_held = std::max(out.most_held, made.load() - out.blocks.size());
        out.blocks.emplace_back(block);
        printing = false;
      });
  return out;
}

// The blocks come in order however many threads make them, one thread
// (the caller alone) included, and one thread prints at a time.
TEST(FormatBlocksTest, InOrderOnAnyNumberOfThreads) {
  // One worker means the caller alone makes every block. n = 0 checks that nothing is printed and
  // the call still returns.
  for (const std::size_t workers : {1, 3, 16}) {
    for (const std::size_t n : {0, 1, 64, 65, 1000, 5000}) {
      const Printed out = Format(n, workers);
      ASSERT_EQ(out.blocks.size(), n) << workers << " threads";
      for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(out.blocks[i], std::to_string(i)) << workers << " threads";
      EXPECT_FALSE(out.overlapped) << workers << " threads";
    }
  }
}

// Printing goes along with the making: however many blocks there are, only
// a bounded number waits, even when the first block takes longest.
TEST(FormatBlocksTest, HoldsABoundedNumberOfBlocks) {
  // The first block sleeps 50 ms, so the other threads get far ahead of it. The bound holds only
  // if they then stop making blocks until printing catches up; with 4 workers no more than 4 ×
  // kBlocksHeldPerThread may wait.
  constexpr std::size_t kBlocks = 20000;
  for (const std::size_t workers : {1, 4}) {
    const Printed out = Format(kBlocks, workers, [](std::size_t i) {
      if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    ASSERT_EQ(out.blocks.size(), kBlocks);
    EXPECT_LE(out.most_held, kBlocksHeldPerThread * workers) << workers << " threads";
  }
}

// A block that cannot be made fails the whole call, on the caller's thread,
// once the other threads stopped; what was printed before is the blocks
// in order, up to the failing one at most.
TEST(FormatBlocksTest, AnExceptionReachesTheCaller) {
  // Failing at 0 means nothing may be printed; 999 is the last of the 1000 blocks.
  for (const std::size_t workers : {1, 4}) {
    for (const std::size_t failing : {0, 500, 999}) {
      std::vector<std::string> printed;
      const auto block = [&](std::size_t i) {
        if (i == failing) throw std::runtime_error("block " + std::to_string(i));
        return std::to_string(i);
      };
      try {
        FormatBlocks(1000, block, workers, [&](std::string_view b) { printed.emplace_back(b); });
        // Reached only when FormatBlocks returned normally.
        ADD_FAILURE() << "no exception with " << workers << " threads";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), "block " + std::to_string(failing));
      }
      // No block at or after the failing index may have been printed, and those that were printed
      // must be an unbroken prefix from 0.
      ASSERT_LE(printed.size(), failing);
      for (std::size_t i = 0; i < printed.size(); ++i) ASSERT_EQ(printed[i], std::to_string(i));
    }
  }
}

// A failing print stops the printing and the making.
TEST(FormatBlocksTest, AnExceptionOfPrintReachesTheCaller) {
  // 100000 blocks, far more than the bound, so a formatter that kept going after print failed
  // would show up in made.
  for (const std::size_t workers : {1, 4}) {
    std::size_t printed = 0;
    std::atomic<std::size_t> made{0};
    try {
      FormatBlocks(
          100000,
          [&](std::size_t i) {
            ++made;
            return std::to_string(i);
          },
          workers,
          [&](std::string_view) {
            // Throws on the tenth call only, so the count of exactly 10 afterwards proves that
            // print was not called again.
            if (++printed == 10) throw std::runtime_error("closed");
          });
      ADD_FAILURE() << "no exception with " << workers << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "closed");
    }
    EXPECT_EQ(printed, 10u);
    // Making must stop soon after the failure: at most the held allowance plus 64 per worker, a
    // small fraction of 100000.
    EXPECT_LE(made.load(), kBlocksHeldPerThread * workers + 64 * workers);
  }
}

TEST(PrintFindingsTest, LineByLineCases) {
  struct Case {
    std::string name;
    void (*change)(Finding&);
    bool verbose;
    std::string want;      // a line (or part) that must be printed
    std::string not_want;  // and one that must not
  };
  const Case cases[] = {
      {"page 0 is unknown", [](Finding& f) { f.Page = 0; }, false, "   Page: unknown\n", ""},
      {"negative page is unknown", [](Finding& f) { f.Page = -2; }, false, "   Page: unknown\n", ""},
      {"blank heading keeps the line", [](Finding& f) { f.Heading = scanner::SharedString(" \t "); }, false,
       "   Section: \n", ""},
      {"empty heading, no line", [](Finding& f) { f.Heading = scanner::SharedString(""); }, false, "", "Section:"},
      {"heading cleaned", [](Finding& f) { f.Heading = scanner::SharedString("Teil\n\n 2 "); }, false,
       "   Section: Teil 2\n", ""},
      {"context whitespace collapses",
       [](Finding& f) { f.Context = scanner::SharedString("one\ntwo\n\n\tthree  hit"); }, false,
       "   Context: ...one two three hit...\n", ""},
      {"page marker becomes a blank",
       [](Finding& f) { f.Context = scanner::SharedString("end of page<!-- page 2 -->next hit"); }, false,
       "   Context: ...end of page next hit...\n", ""},
      {"context of only a marker, no line",
       [](Finding& f) { f.Context = scanner::SharedString("\n<!-- Page 4 -->\n"); }, false, "", "Context:"},
      {"match cleaned", [](Finding& f) { f.TextFragment = "\nhit\n"; }, false, "   Match: hit\n", ""},
      {"no verbose, no section text", [](Finding& f) { f.SectionText = scanner::SharedString("text"); }, false, "",
       "Full section:"},
      {"verbose without section text", [](Finding& f) { f.SectionText = scanner::SharedString(); }, true, "",
       "Full section:"},
      {"verbose section cut at 300", [](Finding& f) { f.SectionText = scanner::SharedString(std::string(301, 's')); },
       true, "   Full section: " + std::string(300, 's') + "...\n", ""},
      {"confidence out of range gets the low badge", [](Finding& f) { f.Confidence = static_cast<Confidence>(5); },
       false, "#1   LOW   x\n", ""},
      // Controls from the document are shown, after white space is folded.
      {"heading controls shown", [](Finding& f) { f.Heading = scanner::SharedString("Teil\x1b[2K\x1b[1A 2"); }, false,
       "   Section: Teil\\x1b[2K\\x1b[1A 2\n", ""},
      {"match C1 control shown",
       [](Finding& f) {
         // The string is split because a C++ \x escape swallows every following hex digit:
         // "\xc2\x9b2Khit" would read "\x9b2" as one escape.
         f.TextFragment =
             "\xc2\x9b"
             "2Khit";
       },
       false, "   Match: \\u009b2Khit\n", ""},
      {"context title sequence shown, CR and tab folded",
       [](Finding& f) { f.Context = scanner::SharedString("a\r\n\tb\x1b]0;pwned\x07 hit\x7f"); }, false,
       "   Context: ...a b\\x1b]0;pwned\\x07 hit\\x7f...\n", ""},
      {"description argument shown",
       [](Finding& f) {
         // A real key, so both arguments are formatted into the locale message. The not_want
         // "\x1b" checks that no raw escape byte survives in the block.
         f.DescriptionKey = scanner::SharedString("ue-umlaut-allcaps");
         f.DescriptionArgs = {std::string("UE\x1b[8m"), std::string("Ü")};
       },
       false, "   \"UE\\x1b[8m\" found where \"Ü\" is expected", "\x1b"},
      {"verbose section controls shown", [](Finding& f) { f.SectionText = scanner::SharedString("S\x01\x08"); }, true,
       "   Full section: S\\x01\\x08\n", ""},
  };
  // Each case gets a fresh finding, so no change leaks into the next case.
  for (const Case& c : cases) {
    Finding f = Make("x", Confidence::kLow);
    c.change(f);
    const std::string block = Block(f, c.verbose);
    if (!c.want.empty()) {
      EXPECT_THAT(block, HasSubstr(c.want)) << c.name;
    }
    if (!c.not_want.empty()) {
      EXPECT_THAT(block, Not(HasSubstr(c.not_want))) << c.name;
    }
  }
}

TEST(PrintFindingsTest, ContextCutAt200Characters) {
  Finding f = Make("x", Confidence::kLow);
  // The limit counts characters, not bytes: 150 a + 3 umlauts + 47 b is 200 characters although
  // the umlauts take two bytes each. The cut appends "...", and the closing "..." follows, giving
  // "......".
  f.Context = scanner::SharedString(std::string(150, 'a') + "äöü" + std::string(97, 'b'));  // 250 characters
  EXPECT_THAT(Block(f),
              HasSubstr("   Context: ..." + std::string(150, 'a') + "äöü" + std::string(47, 'b') + "......\n"));
  // Exactly 200 characters are not cut, so only the closing "..." follows.
  f.Context = scanner::SharedString(std::string(200, 'c'));
  EXPECT_THAT(Block(f), HasSubstr("   Context: ..." + std::string(200, 'c') + "...\n"));
}

TEST(PrintFindingsTest, HighlightsTheMatchInsideTheCut) {
  const auto styled_block = [](const Finding& f) {
    analysis::Result result;
    result.Findings = {f};
    term::CapturedOutput out(/*styled=*/true);
    PrintFindings(result, false, locale::Get("en"));
    return out.text();
  };
  const std::string bold_hit = "\x1b[1mhit\x1b[0m";
  Finding f = Make("x", Confidence::kLow);
  EXPECT_THAT(styled_block(f), HasSubstr("...before " + bold_hit + " after..."));

  // 198 + 3 = 201 characters: the cut keeps "hi". The expected "hi......" with nothing in between
  // shows that a match cut in half is not bolded.
  f.Context = scanner::SharedString(std::string(198, 'a') + "hit");  // cut inside the match
  EXPECT_THAT(styled_block(f), HasSubstr("..." + std::string(198, 'a') + "hi......"));
  // The match lies wholly past character 200, so only the a's remain and nothing is highlighted.
  f.Context = scanner::SharedString(std::string(210, 'a') + "hit");  // beyond the cut
  EXPECT_THAT(styled_block(f), HasSubstr("..." + std::string(200, 'a') + "......"));
}

// Only the program's own colours stay escape sequences: a match with a
// control character is still highlighted, in its visible form.
TEST(PrintFindingsTest, StyledOutputKeepsOnlyItsOwnEscapes) {
  // The match itself holds an escape. It is highlighted in its visible form, and the raw "\x1b[5m"
  // must appear nowhere in the styled output.
  Finding f = Make("x", Confidence::kLow);
  f.TextFragment = "\x1b[5mhit";
  f.Context = scanner::SharedString("before \x1b[5mhit after");
  analysis::Result result;
  result.Findings = {f};
  term::CapturedOutput out(/*styled=*/true);
  PrintFindings(result, false, locale::Get("en"));
  EXPECT_THAT(out.text(), HasSubstr("...before \x1b[1m\\x1b[5mhit\x1b[0m after..."));
  EXPECT_THAT(out.text(), Not(HasSubstr("\x1b[5m")));
}

// Styled first line: the number is bold, the badge is padded with one space on each side and
// coloured 37;41;1, and the rule ID is grey (90).
TEST(PrintFindingsTest, StyledFirstLine) {
  analysis::Result result;
  result.Findings = {Make("em-dash", Confidence::kHigh)};
  term::CapturedOutput out(true);
  PrintFindings(result, false, locale::Get("en"));
  EXPECT_THAT(out.text(), HasSubstr("\x1b[1m#1\x1b[0m  \x1b[37;41;1m HIGH \x1b[0m  \x1b[90mem-dash\x1b[0m\n"));
}

// Confidence 9 fits none of the three rows, so the rows add up to 3 while the total says 4. Every
// row is padded to one common width between the borders.
TEST(PrintSummaryTest, BoxWithoutFailures) {
  analysis::Result result;
  result.Findings = {Make("a", Confidence::kHigh), Make("b", Confidence::kLow), Make("c", Confidence::kLow),
                     Make("d", static_cast<Confidence>(9))};
  term::CapturedOutput out;
  PrintSummary(result, locale::Get("en"));
  // The finding of confidence 9 counts in the total only.
  EXPECT_EQ(out.text(),
            "┌───────── Summary ──────────┐\n"
            "|   Total: 4 finding(s)      |\n"
            "|                            |\n"
            "|     1  high confidence     |\n"
            "|     0  medium confidence   |\n"
            "|     2  low confidence      |\n"
            "└────────────────────────────┘\n");
}

// Failed scanners add an empty row and the warning. The German box is wider, and every row is
// padded to what its longest row, the warning, needs.
TEST(PrintSummaryTest, FailedScannersAddTheWarning) {
  analysis::Result result;
  result.Findings = {Make("a", Confidence::kMedium)};
  result.FailedScanners = 2;
  term::CapturedOutput out;
  PrintSummary(result, locale::Get("de"));
  EXPECT_EQ(out.text(),
            "┌────────────────────── Zusammenfassung ───────────────────────┐\n"
            "|   Gesamt: 1 Ergebnis(se)                                     |\n"
            "|                                                              |\n"
            "|     0  hohe Wahrscheinlichkeit                               |\n"
            "|     1  mittlere Wahrscheinlichkeit                           |\n"
            "|     0  tiefe Wahrscheinlichkeit                              |\n"
            "|                                                              |\n"
            "|   Warnung: 2 Scanner fehlgeschlagen — Details im Protokoll   |\n"
            "└──────────────────────────────────────────────────────────────┘\n");
}

// Each count takes the colour of its level (31;1, 33;1, 36;1), each label is grey, and the warning
// label is red.
TEST(PrintSummaryTest, StyledCounts) {
  analysis::Result result;
  result.Findings = {Make("a", Confidence::kHigh)};
  result.FailedScanners = 1;
  term::CapturedOutput out(true);
  PrintSummary(result, locale::Get("en"));
  const std::string text = out.text();
  EXPECT_THAT(text, HasSubstr("\x1b[1mTotal:\x1b[0m 1 finding(s)"));
  EXPECT_THAT(text, HasSubstr("  \x1b[31;1m1\x1b[0m  \x1b[90mhigh confidence\x1b[0m"));
  EXPECT_THAT(text, HasSubstr("  \x1b[33;1m0\x1b[0m  \x1b[90mmedium confidence\x1b[0m"));
  EXPECT_THAT(text, HasSubstr("  \x1b[36;1m0\x1b[0m  \x1b[90mlow confidence\x1b[0m"));
  EXPECT_THAT(text, HasSubstr("\x1b[31mWarning:\x1b[0m 1 scanner(s) failed"));
}

// Width 45: the English title is 35 characters, the dash counting as one, plus 5 spaces on each
// side. An empty 45-space line stands above and below it, followed by one more empty line.
TEST(PrintBannerTest, HeaderAndEmptyLine) {
  {
    term::CapturedOutput out;
    PrintBanner(locale::Get("en"));
    const std::string blank(45, ' ');
    EXPECT_EQ(out.text(), blank + "\n     Vestrel Korvane — AI Text Detection     \n" + blank + "\n\n");
  }
  term::CapturedOutput out(true);
  // The German styled banner puts the title on background 100, bold white after the 5-space
  // margin.
  PrintBanner(locale::Get("de"));
  EXPECT_THAT(out.text(), HasSubstr("\x1b[100m     \x1b[37;1mVestrel Korvane — KI-Texterkennung\x1b[0m"));
}

// Records every log line into the same stream as the terminal output, so
// the test sees how the two interleave.
class SharedStreamHandler : public slog::Handler {
 public:
  // Holds a reference only: the stream must outlive the handler and every copy made by WithAttrs
  // or WithGroup.
  explicit SharedStreamHandler(std::ostringstream& out) : out_(out) {}
  // Lets through info and above, so the "log:" lines in these tests are all info records.
  bool Enabled(slog::Level level) const override { return level >= slog::Level::kInfo; }
  Status Handle(const slog::Record& r) override {
    out_ << "log: " << r.message << "\n";
    return {};
  }
  // Attributes and groups are dropped, and the copy writes to the same stream, so only messages
  // reach the output.
  std::shared_ptr<slog::Handler> WithAttrs(std::vector<slog::Attr>) const override {
    return std::make_shared<SharedStreamHandler>(out_);
  }
  std::shared_ptr<slog::Handler> WithGroup(std::string) const override {
    return std::make_shared<SharedStreamHandler>(out_);
  }

 private:
  std::ostringstream& out_;
};

class GenerateReportTest : public ::testing::Test {
 protected:
  // The directory name carries the process ID and the test name, so concurrent runs and tests do
  // not share it. The default logger is replaced by the deferring handler until TearDown restores
  // it.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvane-cli-report-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    slog::SetDefault(slog::Logger(handler_));
  }
  void TearDown() override {
    slog::SetDefault(previous_);
    fs::remove_all(dir_);
  }

  // Members are built in declaration order: stream_ before output_ and handler_ that write into
  // it, and output_ before scope_. previous_ is read before SetUp replaces the default logger.
  fs::path dir_;
  std::ostringstream stream_;
  term::Output output_{stream_, false};
  term::ScopedOutput scope_{output_};
  std::shared_ptr<DeferredHandler> handler_ =
      std::make_shared<DeferredHandler>(std::make_shared<SharedStreamHandler>(stream_));
  slog::Logger previous_ = slog::Default();
};

// The record before the spinner prints at once. "report saved", made while the spinner line was
// up, comes out only after the SUCCESS line.
TEST_F(GenerateReportTest, SpinnerLineThenHeldRecords) {
  const std::string path = (dir_ / "bericht").string();
  const std::vector<Finding> findings = {Make("em-dash", Confidence::kLow)};
  const Status s = GenerateReport(*handler_, findings, {}, "essay.pdf", path, locale::Get("de"));
  ASSERT_TRUE(s) << s.error().message();
  EXPECT_EQ(stream_.str(),
            "log: generating PDF report\n"
            " SUCCESS  Bericht gespeichert: " +
                path +
                "\n"
                "log: report saved\n");
  EXPECT_TRUE(fs::exists(path));
}

// The file is created under its raw name, but the success line shows the escape in visible form.
TEST_F(GenerateReportTest, ReportPathIsShownWithItsControlsVisible) {
  const std::string path = (dir_ / "r\x1b[1A.pdf").string();
  const std::vector<Finding> findings = {Make("em-dash", Confidence::kLow)};
  ASSERT_TRUE(GenerateReport(*handler_, findings, {}, "essay.pdf", path, locale::Get("en")));
  EXPECT_THAT(stream_.str(), HasSubstr(" SUCCESS  Report saved to " + (dir_ / "r\\x1b[1A.pdf").string() + "\n"));
  EXPECT_TRUE(fs::exists(path));
}

// The parent directory does not exist, so creating the temporary file fails. Each layer adds its
// prefix to the error, and the spinner ends with the ERROR line.
TEST_F(GenerateReportTest, FailureIsWrappedAndFlushed) {
  const std::string path = (dir_ / "missing" / "r.pdf").string();
  const std::vector<Finding> findings = {Make("em-dash", Confidence::kLow)};
  const Status s = GenerateReport(*handler_, findings, {}, "essay.pdf", path, locale::Get("en"));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message(), "generating report: generating PDF: saving PDF: creating temp file: createtemp " +
                                     (dir_ / "missing" / ".tmp-*").string() + ": no such file or directory");
  slog::Info("after");  // nothing stays held
  EXPECT_EQ(stream_.str(),
            "log: generating PDF report\n"
            "  ERROR   Failed to generate report\n"
            "log: after\n");
}

// Page markers may be written with backslashes and in any case. A no-break space inside the text
// is kept, but at the ends it is trimmed away.
TEST(CleanContextTest, Cases) {
  const std::pair<std::string, std::string> cases[] = {
      {"  a\n\nb\t c\r\n", "a b c"},
      {"x<!-- page 3 -->y", "x y"},
      {"x\\<\\!-- PAGE   12 --\\>y", "x y"},
      {"<!-- page 1 -->", ""},
      {"\u00a0 nbsp inside\u00a0kept \u00a0", "nbsp inside\u00a0kept"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(CleanContext(in), want) << in;
}

// CleanContext folds in one pass what the two pattern replacements give:
// every page marker to a blank, then every run of "\s" to one blank, then
// the ends trimmed. Every string of up to three pieces must agree.
TEST(CleanContextTest, AgreesWithThePatternReplacements) {
  // RE2's \s matches only ASCII blanks, so \v and the Unicode spaces among the pieces stay inside
  // the text; only the trim may touch them.
  const RE2 white_space_run(R"(\s+)");
  const auto reference = [&](std::string text) {
    RE2::GlobalReplace(&text, textutil::PageMarkerPattern(), " ");
    RE2::GlobalReplace(&text, white_space_run, " ");
    return std::string(unicode::TrimSpace(text));
  };
  const std::string pieces[] = {"<!-- page 3 -->",
                                "\\<\\!-- PAGE  12 --\\>",
                                "<!--page 2-->",
                                "<!-- page ",
                                "7 -->",
                                "<",
                                "\\",
                                "!--",
                                "-->",
                                " ",
                                "\n\n",
                                "\t",
                                "\r",
                                "\v",
                                "\f",
                                "\u00a0",
                                "\u2003",
                                "x",
                                "\u00e4",
                                "\xff"};
  // Every sequence of zero to three pieces: with 20 pieces that is 1 + 20 + 400 + 8000 = 8421
  // strings. Pieces such as "<!-- page " and "7 -->" join into a marker, and the lone "<", "\\"
  // and "!--" build near-misses.
  std::vector<std::string> texts = {""};
  for (std::size_t from = 0, length = 0; length < 3; ++length) {
    const std::size_t to = texts.size();
    // from..to marks the strings of the last length, and only those are extended, so no string is
    // built twice.
    for (std::size_t i = from; i < to; ++i) {
      for (const std::string& piece : pieces) texts.push_back(texts[i] + piece);
    }
    from = to;
  }
  for (const std::string& text : texts) ASSERT_EQ(CleanContext(text), reference(text)) << format::Quote(text);
}

TEST(TruncateTest, Cases) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string want;
  };
  // The limit counts characters; a "..." is appended only when something was cut. The 17-letter
  // ASCII prefixes test a cut just after a long ASCII run: a limit of 18 keeps the ä, and a limit
  // of 17 drops the bad byte without any replacement.
  const Case cases[] = {
      {"abc", 3, "abc"},
      {"abcd", 3, "abc..."},
      {"äöüß", 2, "äö..."},
      {"😀😀", 1, "😀..."},
      {"a\xff"
       "bc",
       2, "a\xef\xbf\xbd..."},  // a bad byte is one character
      {"a\xff", 5, "a\xff"},    // kept as it is when not cut
      {"äö", 2, "äö"},
      {"ab\xe2\x82"
       "c",
       3, "ab\xef\xbf\xbd..."},  // a cut-off sequence is bad bytes, one character each
      {"", 0, ""},
      {"abcdefghijklmnopqrstuvwxyz", 19, "abcdefghijklmnopqrs..."},  // cut inside a long ASCII stretch
      {"abcdefghijklmnopq\xc3\xa4r", 18, "abcdefghijklmnopq\xc3\xa4..."},
      {"abcdefghijklmnopq\xff", 17, "abcdefghijklmnopq..."},
      {"abcdefghijklmnopq\xc3\xa4r", std::string::npos, "abcdefghijklmnopq\xc3\xa4r"},  // no limit
  };
  for (const Case& c : cases) EXPECT_EQ(Truncate(c.text, c.limit), c.want) << c.text;
}

// Highlighting appears only in styled output, hence the styled capture. Only the first "hit" is
// marked, and the match is case-sensitive, so "Hit" stays unmarked.
TEST(HighlightMatchTest, FirstOccurrenceOnly) {
  term::CapturedOutput out(true);
  EXPECT_EQ(HighlightMatch("a hit and hit", "hit"), "a \x1b[1mhit\x1b[0m and hit");
  EXPECT_EQ(HighlightMatch("nothing here", "hit"), "nothing here");
  EXPECT_EQ(HighlightMatch("Hit", "hit"), "Hit");
}

}  // namespace
}  // namespace korvane::cli
