// End-to-end tests of PDF text layers as students' tools set them
// (tests/e2e/testdata/make-pdf-layout.sh makes the fixtures): justified text
// keeps its word spaces, a list keeps its items and bold labels, headings
// keep the levels their numbers give them, so a PDF gives the findings of
// the same text in another form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

using ::testing::Contains;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::Not;

struct Seen {
  std::string confidence;  // "HIGH", "MEDIUM", "LOW"
  std::string rule;
  std::string match;
  std::string section;
  std::string page;
  std::string context;

  // What two forms of one text share: everything but the page, and, where
  // the pages break elsewhere, but the section that a footnote falls in.
  std::string Hit() const { return confidence + " " + rule + " [" + match + "]"; }
  std::string Text() const { return Hit() + " in \"" + section + "\""; }
  std::string All() const { return Text() + " p. " + page + ": " + context; }
};

void PrintTo(const Seen& s, std::ostream* os) { *os << s.All(); }

// The finding blocks of a plain standard output.
std::vector<Seen> FindingsOf(const std::string& out) {
  static const std::regex kHead(R"(^#\d+ +(\S+) +(\S+)$)");
  std::vector<Seen> seen;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    auto field = [&](const char* label, std::string& into) {
      if (!line.starts_with(label)) return false;
      into = line.substr(std::string_view(label).size());
      return true;
    };
    if (std::regex_match(line, m, kHead)) {
      seen.push_back({.confidence = m[1], .rule = m[2], .match = "", .section = "", .page = "", .context = ""});
    } else if (!seen.empty()) {
      field("   Match: ", seen.back().match) || field("   Section: ", seen.back().section) ||
          field("   Page: ", seen.back().page) || field("   Context: ", seen.back().context);
    }
  }
  return seen;
}

class PdfLayoutTest : public KorvaneTest {
 protected:
  std::vector<Seen> Scan(const std::string& fixture) {
    const Outcome run = sandbox_.Korvane({Fixture(fixture).string()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    return FindingsOf(run.out);
  }
};

// The findings' texts (or `hits`) in sorted order.
std::vector<std::string> Texts(const std::vector<Seen>& seen, bool hits = false) {
  std::vector<std::string> out;
  for (const Seen& s : seen) out.push_back(hits ? s.Hit() : s.Text());
  std::sort(out.begin(), out.end());
  return out;
}

// A seminar paper of twelve pages (running header "Seite X von Y", contents,
// footnotes, a table, a two-column appendix that quotes a chatbot), once in
// justified and once in left-aligned text: the wide gaps of justified lines
// are word spaces all the same, down to the findings' contexts.
TEST_F(PdfLayoutTest, JustifiedAndLeftAlignedThesisGiveTheSameFindings) {
  const std::vector<Seen> justified = Scan("hausarbeit-blocksatz.pdf");
  const std::vector<Seen> left = Scan("hausarbeit-flattersatz.pdf");
  ASSERT_EQ(justified.size(), left.size());
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(justified[i].All(), left[i].All()) << i;
  EXPECT_THAT(justified, Contains(AllOf(Field(&Seen::rule, "meta-disclaimer-signature"),
                                        Field(&Seen::match, "Als KI-Sprachmodell"),
                                        Field(&Seen::section, "Anhang B: Antwort des Chatbots"))));
  EXPECT_THAT(justified, Not(Contains(Field(&Seen::rule, "skipping-heading-levels"))));
}

// A chatbot's essay with a bold label list and five three-item lists, two of
// them numbered and one running on over a page break, as Markdown and as the
// PDF that WeasyPrint makes of it.
TEST_F(PdfLayoutTest, ChatbotListsInPdfGiveTheFindingsOfTheirMarkdown) {
  const std::vector<Seen> pdf = Scan("chatbot-liste.pdf");
  const std::vector<Seen> markdown = Scan("chatbot-liste.md");
  EXPECT_EQ(Texts(pdf), Texts(markdown));
  EXPECT_THAT(pdf, Contains(AllOf(Field(&Seen::rule, "label-colon-list"), Field(&Seen::confidence, "HIGH"))));
  EXPECT_THAT(pdf, Contains(AllOf(Field(&Seen::rule, "rule-of-three"), Field(&Seen::confidence, "HIGH"))));
}

// pdflatex sets a section's number a quad apart from its title and word
// spaces as gaps only; the itemize labels are bold, the colons after them
// not.
TEST_F(PdfLayoutTest, LatexChapterKeepsSectionNumbersWordsAndLists) {
  const std::vector<Seen> seen = Scan("kapitel-latex.pdf");
  EXPECT_THAT(seen, Contains(AllOf(Field(&Seen::rule, "chatbot-response-de"),
                                   Field(&Seen::match, "Als KI-Sprachmodell"), Field(&Seen::section, "1 Einführung"))));
  EXPECT_THAT(seen, Contains(AllOf(Field(&Seen::rule, "label-colon-list"), Field(&Seen::confidence, "HIGH"),
                                   Field(&Seen::section, "1 Einführung"))));
  EXPECT_THAT(seen,
              Contains(AllOf(Field(&Seen::rule, "colon-bullet-cascade"), Field(&Seen::section, "4.1 Texteingabe"))));
}

// The same paper with section headings set larger than chapter headings,
// and without contents and subtitle: the numbers "1", "1.1" still make
// chapters level 1 and sections level 2, as in the paper set the usual way
// (whose pages break elsewhere).
TEST_F(PdfLayoutTest, HeadingLevelsFollowTheNumbersWhateverTheSizes) {
  const std::vector<Seen> larger = Scan("hausarbeit-h2-groesser-kurz.pdf");
  EXPECT_THAT(larger, Not(Contains(Field(&Seen::rule, "skipping-heading-levels"))));
  const std::vector<Seen> usual = Scan("hausarbeit-blocksatz.pdf");
  EXPECT_EQ(Texts(larger, /*hits=*/true), Texts(usual, /*hits=*/true));
  EXPECT_THAT(larger, Not(IsEmpty()));
}

}  // namespace
}  // namespace korvane::e2e
