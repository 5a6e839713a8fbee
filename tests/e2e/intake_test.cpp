// End-to-end tests of document intake: what reaches the rules is what the
// document holds. LaTeX text layers with decomposed umlauts, lowered quotes
// and ligatures read like their Markdown source, without OCR; a diaeresis
// shown as a symbol is no damage; XHTML is read as HTML, the shell prompts
// of its code blocks naming no section; text files reach the rules as
// written, a stray NUL included; and marker-shaped text of a document
// never changes its pages, whichever reader brought it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "internal/document/testing/fixtures.h"
#include "internal/document/testing/pdf_writer.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

using extract::testing::MakePdf;
using extract::testing::PdfPage;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

// One finding block of a plain standard output.
struct Seen {
  std::string confidence;  // "HIGH", "MEDIUM", "LOW"
  std::string rule;
  std::string match;
  std::string section;
  std::string context;
  int page = -1;  // 0 for "unknown"
  auto Key() const { return std::tie(rule, confidence, match, section); }
};

std::vector<Seen> FindingsOf(const std::string& out) {
  static const std::regex kHead(R"(^#\d+ +(\S+) +(\S+)$)");
  std::vector<Seen> seen;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    const auto field = [&](std::string_view label, std::string& into) {
      const std::string prefix = "   " + std::string(label) + ": ";
      if (!line.starts_with(prefix)) return false;
      into = line.substr(prefix.size());
      return true;
    };
    std::string page;
    if (std::regex_match(line, m, kHead)) {
      seen.push_back({.confidence = m[1], .rule = m[2], .match = "", .section = "", .context = "", .page = -1});
    } else if (seen.empty()) {
      continue;
    } else if (field("Page", page)) {
      seen.back().page = page == "unknown" ? 0 : std::stoi(page);
    } else {
      field("Match", seen.back().match) || field("Section", seen.back().section) ||
          field("Context", seen.back().context);
    }
  }
  return seen;
}

// Findings sorted by rule, confidence, match and section.
std::vector<Seen> Sorted(std::vector<Seen> seen) {
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.Key() < b.Key(); });
  return seen;
}

MATCHER(SameFinding, "") { return std::get<0>(arg).Key() == std::get<1>(arg).Key(); }

constexpr char kIntact[] = "embedded text layer is intact, using it directly";
constexpr char kToOcr[] = "re-extracting with OCR";

// A fixture's name as a test's name ("umlauts-t1-tex" as "umlauts_t1_tex").
std::string FixtureTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

class LatexTest : public KorvaneTest, public ::testing::WithParamInterface<std::string> {};

// The same text set with LaTeX's old font encoding (umlauts as a letter and
// U+0308 in the text layer) and with T1, umlauts typed as ä and as \"a:
// each PDF gives its Markdown source's findings, each on the page of its
// section, from the text layer.
TEST_P(LatexTest, PdfReadsLikeItsMarkdownSource) {
  const Outcome md = sandbox_.Korvane({sandbox_.CopyFixture("latex/umlauts.md", "umlauts.md").string()});
  ASSERT_EQ(md.exit_code, 0) << md.out << md.err;
  const std::string pdf_name = GetParam() + ".pdf";
  const Outcome pdf =
      sandbox_.Korvane({"--log-level", "info", sandbox_.CopyFixture("latex/" + pdf_name, pdf_name).string()});
  ASSERT_EQ(pdf.exit_code, 0) << pdf.out << pdf.err;

  const std::vector<Seen> want = Sorted(FindingsOf(md.out));
  const std::vector<Seen> got = Sorted(FindingsOf(pdf.out));
  ASSERT_THAT(want, Contains(Field(&Seen::rule, "ai-vocabulary")));  // its phrases hold umlauts
  EXPECT_THAT(got, ::testing::Pointwise(SameFinding(), want)) << pdf.out;
  const std::map<std::string, int> page_of = {{"Einführung", 1}, {"Möglichkeiten und Grenzen", 2}, {"Fazit", 3}};
  for (const Seen& f : got) EXPECT_EQ(f.page, page_of.at(f.section)) << f.rule << " " << f.context;
  EXPECT_THAT(pdf.err, AllOf(HasSubstr(kIntact), Not(HasSubstr(kToOcr))));
}

INSTANTIATE_TEST_SUITE_P(Encodings, LatexTest,
                         ::testing::Values("umlauts-ot1-utf8", "umlauts-ot1-tex", "umlauts-t1-utf8", "umlauts-t1-tex"),
                         FixtureTestName);

// German quotes and ligatures as pdflatex sets them in LaTeX's old font
// encoding (each opening quote a closing one drawn lowered) and in T1, and
// as latex and dvipdfmx write them (ligatures as U+FB00 …): each PDF gives
// its Markdown source's findings in both regions, the Swiss german-quotes
// findings among them, and no right-double-quote.
class LatexQuotesTest : public KorvaneTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LatexQuotesTest, PdfReadsLikeItsMarkdownSource) {
  const std::string md_path = sandbox_.CopyFixture("latex/quotes.md", "quotes.md").string();
  const std::string pdf_name = GetParam() + ".pdf";
  const std::string pdf_path = sandbox_.CopyFixture("latex/" + pdf_name, pdf_name).string();
  for (const std::string region : {"ch", "de"}) {
    const Outcome md = sandbox_.Korvane({"--locale", region, md_path});
    ASSERT_EQ(md.exit_code, 0) << md.out << md.err;
    const Outcome pdf = sandbox_.Korvane({"--locale", region, pdf_path});
    ASSERT_EQ(pdf.exit_code, 0) << pdf.out << pdf.err;

    const std::vector<Seen> want = Sorted(FindingsOf(md.out));
    const std::vector<Seen> got = Sorted(FindingsOf(pdf.out));
    ASSERT_THAT(want, Contains(Field(&Seen::rule, "promotional-language")));  // its words hold ff
    if (region == "ch") {
      ASSERT_THAT(want, Contains(Field(&Seen::rule, "german-quotes")));
    }
    EXPECT_THAT(got, ::testing::Pointwise(SameFinding(), want)) << region << "\n" << pdf.out;
    EXPECT_THAT(got, Not(Contains(Field(&Seen::rule, "right-double-quote")))) << region;
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LatexQuotesTest,
                         ::testing::Values("quotes-ot1-pdflatex", "quotes-ot1-dvipdfmx", "quotes-t1-pdflatex",
                                           "quotes-t1-dvipdfmx"),
                         FixtureTestName);

// "¨" as a symbol beside composed umlauts, as in a table of accents: the
// layer is used, its umlauts composed and the symbol kept.
TEST_F(KorvaneTest, DiaeresisSymbolKeepsTheTextLayer) {
  const Outcome run =
      sandbox_.Korvane({"--log-level", "info", sandbox_.CopyFixture("latex/trema.pdf", "trema.pdf").string()});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_THAT(run.err, AllOf(HasSubstr("msg=\"decomposed umlauts composed in the embedded text layer\" "
                                       "combining_diaeresis_count=4 standalone_diaeresis_count=0"),
                             HasSubstr(kIntact), Not(HasSubstr(kToOcr))));
  EXPECT_THAT(FindingsOf(run.out),
              Contains(Field(&Seen::context, HasSubstr("Das Trema ¨ steht über einem Vokal — so will es die Regel."))));
}

// A chapter of an XHTML manual, XML declaration first: read as HTML, so no
// tag or attribute of it reaches a context.
TEST_F(KorvaneTest, XhtmlIsReadAsHtml) {
  const Outcome run = sandbox_.Korvane({sandbox_.CopyFixture("kapitel.de.xhtml", "kapitel.de.html").string()});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("(application/xhtml+xml)"));
  const std::vector<Seen> seen = FindingsOf(run.out);
  EXPECT_THAT(seen, Contains(AllOf(Field(&Seen::rule, "em-dash"),
                                   Field(&Seen::context, HasSubstr("den Dateimanager — ein Werkzeug")))));
  for (const Seen& f : seen) {
    for (const char* markup : {"<a ", "</a>", "<p>", "<div", "<pre", "class=", "href="}) {
      EXPECT_THAT(f.context, Not(HasSubstr(markup))) << f.rule;
    }
  }
}

// The manual's shell prompts ("# apt-get update") become lines of fenced
// code blocks: they are code, so they name no section and the outline goes
// from "## 1.2." to "### 1.2.1." without a skipped level.
TEST_F(KorvaneTest, PromptsInCodeBlocksAreNoHeadings) {
  const Outcome run = sandbox_.Korvane({sandbox_.CopyFixture("kapitel.de.xhtml", "kapitel.de.html").string()});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::vector<Seen> seen = FindingsOf(run.out);
  EXPECT_THAT(seen, Contains(AllOf(Field(&Seen::context, HasSubstr("den Dateimanager — ein Werkzeug")),
                                   Field(&Seen::section, "1.1. Pakete installieren"))));
  EXPECT_THAT(seen, Contains(AllOf(Field(&Seen::context, HasSubstr("Benutzer fisch — und nur")),
                                   Field(&Seen::section, "1.2.1. sudo einrichten"))));
  EXPECT_THAT(seen, Not(Contains(Field(&Seen::rule, "skipping-heading-levels")))) << run.out;
  const std::vector<std::string> headings = {"Kapitel 1. Erste Schritte an der Konsole", "1.1. Pakete installieren",
                                             "1.2. Das root-Konto", "1.2.1. sudo einrichten"};
  for (const Seen& f : seen) EXPECT_THAT(headings, Contains(f.section)) << f.rule << " " << f.context;
}

// Blank lines and blanks at line ends reach the rules: two blank lines end
// a colon hand-off and a label list, and a line keeps its length.
TEST_F(KorvaneTest, TextFilesReachTheRulesAsWritten) {
  struct Case {
    std::string name, text, rule;
    bool found;
  };
  const std::string colons = "Die folgenden drei Punkte sind wichtig:\n\n\n- Erster Punkt mit Inhalt\n\n";
  const Case cases[] = {
      {"colons.md", colons + colons + colons, "colon-bullet-cascade", false},
      {"labels.md", "- **Zeit**: Viele Leute sparen sie.\n\n\n- **Geld**: Manche Firmen sparen so.\n",
       "label-colon-list", false},
      {"ellipsis.txt", "Das ist kurz…            \n", "ellipsis", true},  // 27 bytes
  };
  for (const Case& c : cases) {
    fs::path file = sandbox_.work() / c.name;
    std::ofstream(file, std::ios::binary) << c.text;
    const Outcome run = sandbox_.Korvane({file.string()});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(std::ranges::count(FindingsOf(run.out), c.rule, &Seen::rule), c.found ? 1 : 0) << c.name << run.out;
  }
}

// A stray NUL does not make a text file binary: it is shown like any other
// control character. A file that is plainly binary stays refused.
TEST_F(KorvaneTest, TextFileWithANulIsText) {
  constexpr char kText[] = "Ein Satz mit einem \0 Zeichen — und einem Strich.\n";
  for (const std::string name : {"nul.md", "nul.txt"}) {
    const fs::path file = sandbox_.work() / name;
    std::ofstream(file, std::ios::binary) << std::string(kText, sizeof kText - 1);
    const Outcome run = sandbox_.Korvane({file.string()});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(FindingsOf(run.out),
                Contains(AllOf(Field(&Seen::rule, "em-dash"), Field(&Seen::context, HasSubstr("einem \\x00 Zeichen")))))
        << name << run.out;
  }
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
  const fs::path binary = sandbox_.work() / "noise.txt";
  std::ofstream(binary, std::ios::binary) << noise;
  const Outcome run = sandbox_.Korvane({binary.string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.out, HasSubstr("unsupported document format (application/octet-stream)"));
}

// A document whose own text shows page markers, from each reader: its
// findings keep the document's own pages (none for a text file), and the
// marker-shaped text still reaches the rules and the context as text.
struct OwnMarkers {
  std::string name;
  std::string file;        // its name in the sandbox
  std::vector<int> pages;  // of the em-dash findings, in order
  std::string shown;       // in the first em-dash finding's context
};

void PrintTo(const OwnMarkers& c, std::ostream* os) { *os << c.name; }

class OwnMarkersTest : public KorvaneTest, public ::testing::WithParamInterface<OwnMarkers> {
 protected:
  // Writes the case's document into the sandbox.
  void Write(const OwnMarkers& c) const {
    const fs::path file = sandbox_.work() / c.file;
    const auto text_pdf = [](const std::vector<std::vector<std::string>>& pages) {
      std::vector<PdfPage> out;
      for (const auto& lines : pages) {
        PdfPage page;
        for (std::size_t i = 0; i < lines.size(); ++i) {
          page.runs.push_back({.x = 72, .y = 100 + 40.0 * static_cast<double>(i), .size = 24, .text = lines[i]});
        }
        out.push_back(page);
      }
      return MakePdf(out);
    };
    const std::string sentence = "Ein Satz mit Strich — hier.";
    if (c.name == "markdown") {
      std::ofstream(file) << "Erster Absatz.\n\n<!-- page 9 -->\n\n" << sentence << "\n";
    } else if (c.name == "huge_and_zero") {
      std::ofstream(file) << "<!-- page 99999999999999999999 -->\n\n"
                          << sentence << "\n\n<!-- page 0 -->\n\n"
                          << sentence << "\n";
    } else if (c.name == "html") {
      std::ofstream(file) << "<html><body><p>&lt;!-- page 7 --&gt;</p><p>" << sentence << "</p></body></html>";
    } else if (c.name == "docx") {
      const fs::path md = sandbox_.work() / "source.md";
      std::ofstream(md) << "\\<!\\-\\- PAGE 9 \\-\\-\\>\n\n" << sentence << "\n";
      ASSERT_TRUE(extract::testing::ConvertWithPandoc(md.string(), file.string()));
    } else if (c.name == "pdf") {
      std::ofstream(file, std::ios::binary) << text_pdf({{"<!-- page 9 -->", sentence}, {"<!-- page 0 -->", sentence}});
    } else if (c.name == "scan") {
      // A 300 ppi page image of the same two lines, made by ImageMagick and
      // img2pdf, the marker in a face whose "<!--" OCR reads with confidence:
      //   convert -size 1400x400 xc:white -fill black -pointsize 40
      //     -font DejaVu-Sans-Mono -annotate +60+120 '<!-- page 9 -->'
      //     -font DejaVu-Sans -annotate +60+250 'Ein Satz mit Strich — hier.'
      //     -density 300 -units PixelsPerInch scan.png
      //   img2pdf scan.png -o marker-scan.pdf
      sandbox_.CopyFixture("marker-scan.pdf", c.file);
    }
  }
};

TEST_P(OwnMarkersTest, PagesAreTheDocumentsOwn) {
  const OwnMarkers& c = GetParam();
  Write(c);
  const Outcome run = sandbox_.Korvane({(sandbox_.work() / c.file).string()});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  std::vector<int> pages;
  std::string shown;
  for (const Seen& f : FindingsOf(run.out)) {
    if (f.rule != "em-dash") continue;
    pages.push_back(f.page);
    if (shown.empty()) shown = f.context;
  }
  EXPECT_EQ(pages, c.pages) << run.out;
  EXPECT_THAT(shown, HasSubstr(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, OwnMarkersTest,
    ::testing::Values(OwnMarkers{"markdown", "a.md", {0}, "Erster Absatz. <!\\-- page 9 --> Ein Satz"},
                      OwnMarkers{"huge_and_zero", "b.md", {0, 0}, "<!\\-- page 99999999999999999999 -->"},
                      OwnMarkers{"html", "c.html", {0}, "\\<!\\-- page 7 --\\> Ein Satz"},
                      OwnMarkers{"docx", "d.docx", {0}, "\\<!\\-- PAGE 9 --\\> Ein Satz"},
                      OwnMarkers{"pdf", "e.pdf", {1, 2}, "<!\\-- page 9 --> Ein Satz"},
                      OwnMarkers{"scan", "f.pdf", {1}, "<!\\-- page 9 --> Ein Satz"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korvane::e2e
