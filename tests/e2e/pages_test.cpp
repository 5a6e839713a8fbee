// End-to-end tests of the page a finding names: multi-page PDFs shaped like
// real submissions (page numbers at the top, running headers, headings named
// on the page before, years and counts in the text), as text layers, as
// image-only scans and mixed, each finding checked against the page that
// holds its sentence; and of poor scans, which must bring no finding that
// the paper does not hold, and must not pass for clean where OCR could not
// read them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "internal/document/testing/fixtures.h"
#include "internal/document/testing/pdf_writer.h"
#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using extract::testing::Degradation;
using extract::testing::JpegImage;
using extract::testing::MakePdf;
using extract::testing::PdfPage;
using extract::testing::TextRun;

// How the pages of a document are shaped around their body text.
struct Shape {
  enum class Number { kNone, kTopRight, kTopCentre } number = Number::kNone;
  std::string running_header;     // on every page, above the body
  bool chapter_headings = false;  // every page opens a chapter that the page before names
  bool years_and_counts = false;  // "Im Jahr 2011 befragte ich 3 Familien" and the like
};

const std::vector<std::string> kChapters = {"Einleitung", "Methode",  "Befragung", "Auswertung",
                                            "Diskussion", "Ausblick", "Fazit"};

// The one sentence of page `n` that brings a finding (an em dash), with the
// page's own tag beside it; far enough from the page's ends that no context
// window reaches another page's tag.
std::string Tagged(int n) { return "Hier steht Satz Nummer " + std::to_string(n) + " — mit einem Gedankenstrich."; }

std::vector<std::string> BodyLines(const Shape& shape, int n, int pages) {
  std::vector<std::string> lines;
  // The next chapter, and the running header's title, named before this
  // page's own sentence: where the next page's first line is sought as
  // text, it is found here.
  if (shape.chapter_headings && n < pages) {
    lines.push_back("Im Kapitel " + kChapters[static_cast<std::size_t>(n) % kChapters.size()] +
                    " werde ich darauf zurückkommen.");
  }
  if (!shape.running_header.empty()) {
    lines.push_back("Die Arbeit über " + shape.running_header + " stützt sich auf Gespräche im Dorf.");
  }
  if (shape.years_and_counts) {
    lines.push_back("Im Jahr 2011 befragte ich 3 Familien aus dem Dorf, 2016 noch einmal 12.");
    lines.push_back("Von den 345 Antworten kamen 10 bis 14 aus jeder Klasse der Schule.");
  }
  lines.push_back("Die Kinder gingen jeden Morgen zu Fuss zur Schule und kamen am Mittag heim.");
  lines.push_back("Am Nachmittag halfen viele von ihnen auf dem Hof oder im Laden der Eltern.");
  lines.push_back("So erzählten es die Eltern, und die Lehrerin bestätigte es in ihrem Brief.");
  lines.push_back(Tagged(n));
  lines.push_back("Danach ging es weiter mit den Aufgaben, die jede Familie selbst verteilte.");
  lines.push_back("Die Grosseltern wohnten oft im selben Haus und kochten für alle zusammen.");
  lines.push_back("Am Abend sass die ganze Familie am Tisch und sprach über den langen Tag.");
  return lines;
}

PdfPage TextPage(const Shape& shape, int n, int pages) {
  PdfPage page;
  const std::string number = std::to_string(n);
  if (shape.number == Shape::Number::kTopRight) page.runs.push_back({.x = 515, .y = 40, .size = 10, .text = number});
  if (shape.number == Shape::Number::kTopCentre) page.runs.push_back({.x = 295, .y = 40, .size = 10, .text = number});
  if (!shape.running_header.empty()) {
    page.runs.push_back({.x = 72, .y = 56, .size = 9, .text = shape.running_header});
  }
  double y = 100;
  if (shape.chapter_headings) {
    page.runs.push_back({.x = 72,
                         .y = y,
                         .size = 18,
                         .bold = true,
                         .text = kChapters[static_cast<std::size_t>(n - 1) % kChapters.size()]});
    y += 36;
  }
  for (const std::string& line : BodyLines(shape, n, pages)) {
    page.runs.push_back({.x = 72, .y = y, .text = line});
    y += 16;
  }
  return page;
}

// How each page of a document reaches the PDF.
enum class Form { kText, kScan, kEmpty };

struct Document {
  std::string name;
  Shape shape;
  std::vector<Form> pages;
};

// The page as a copier gives it: rendered at 150 dpi and stored as a JPEG
// image, with no text layer; spoilt as `degradation` says.
PdfPage Scanned(const Sandbox& sandbox, const PdfPage& page, const std::string& base,
                const Degradation& degradation = {}) {
  const std::string pdf = (sandbox.work() / (base + ".pdf")).string();
  std::ofstream(pdf, std::ios::binary) << MakePdf({page});
  auto jpeg = extract::testing::RenderFirstPage(pdf, (sandbox.work() / base).string(), 150, "jpeg");
  EXPECT_TRUE(jpeg) << jpeg.error().message();
  if (jpeg && degradation != Degradation{}) {
    const Status spoilt = extract::testing::Degrade(*jpeg, degradation);
    EXPECT_TRUE(spoilt) << spoilt.error().message();
  }
  auto image = jpeg ? extract::testing::ReadJpeg(*jpeg) : std::unexpected(jpeg.error());
  EXPECT_TRUE(image) << image.error().message();
  return PdfPage{.image = image.value_or(JpegImage{})};
}

std::string Write(const Sandbox& sandbox, const Document& doc) {
  std::vector<PdfPage> pages;
  const int count = static_cast<int>(doc.pages.size());
  for (int n = 1; n <= count; ++n) {
    const PdfPage text = TextPage(doc.shape, n, count);
    switch (doc.pages[static_cast<std::size_t>(n - 1)]) {
      case Form::kText:
        pages.push_back(text);
        break;
      case Form::kScan:
        pages.push_back(Scanned(sandbox, text, doc.name + "-" + std::to_string(n)));
        break;
      case Form::kEmpty:
        pages.push_back(PdfPage{});
        break;
    }
  }
  std::string name = doc.name + ".pdf";
  std::ofstream(sandbox.work() / name, std::ios::binary) << MakePdf(pages);
  return name;
}

struct Shown {
  std::string confidence;  // "HIGH", "MEDIUM", "LOW"
  std::string rule;
  std::string context;
  int page = -1;
};

// The finding blocks of a plain standard output.
std::vector<Shown> FindingsOf(const std::string& out) {
  static const std::regex kHead(R"(^#\d+ +(\S+) +(\S+)$)");
  std::vector<Shown> shown;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, kHead)) {
      shown.push_back({.confidence = m[1], .rule = m[2], .context = "", .page = -1});
    } else if (!shown.empty() && line.starts_with("   Context: ")) {
      shown.back().context = line.substr(12);
    } else if (!shown.empty() && line.starts_with("   Page: ")) {
      shown.back().page = line.substr(9) == "unknown" ? 0 : std::stoi(line.substr(9));
    }
  }
  return shown;
}

void PrintTo(const Document& doc, std::ostream* os) { *os << doc.name; }

class PageOfFindingTest : public KorvaneTest, public ::testing::WithParamInterface<Document> {};

TEST_P(PageOfFindingTest, EveryFindingNamesThePageThatHoldsItsSentence) {
  const Document& doc = GetParam();
  const Outcome run = sandbox_.Korvane({Write(sandbox_, doc)});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

  std::map<int, int> dashes_on_page;
  static const std::regex kTag(R"(Nummer (\d+))");
  for (const Shown& f : FindingsOf(run.out)) {
    std::vector<int> tags;
    for (std::sregex_iterator it(f.context.begin(), f.context.end(), kTag), end; it != end; ++it) {
      tags.push_back(std::stoi((*it)[1]));
    }
    if (f.rule == "em-dash") {
      ASSERT_EQ(tags.size(), 1u) << f.context;
      ++dashes_on_page[tags[0]];
    }
    for (int tag : tags) EXPECT_EQ(f.page, tag) << f.rule << " " << f.context;
  }
  std::map<int, int> want;
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    if (doc.pages[i] != Form::kEmpty) want[static_cast<int>(i) + 1] = 1;
  }
  EXPECT_EQ(dashes_on_page, want) << run.out;
}

const Shape kNumberAtTop{.number = Shape::Number::kTopRight, .running_header = "", .years_and_counts = true};
const Shape kRunningHeader{.running_header = "Familie und Schule"};
const Shape kNextHeadingNamed{.running_header = "", .chapter_headings = true};
const Shape kNumberAtTopCentre{.number = Shape::Number::kTopCentre, .running_header = "", .years_and_counts = true};

std::vector<Form> All(Form form, int pages) { return std::vector<Form>(static_cast<std::size_t>(pages), form); }

INSTANTIATE_TEST_SUITE_P(
    Documents, PageOfFindingTest,
    ::testing::Values(Document{"NumberAtTop", kNumberAtTop, All(Form::kText, 6)},
                      Document{"RunningHeader", kRunningHeader, All(Form::kText, 5)},
                      Document{"NextHeadingNamedOnPageBefore", kNextHeadingNamed, All(Form::kText, 7)},
                      Document{"YearsAndCountsNumberAtTopCentre", kNumberAtTopCentre, All(Form::kText, 12)},
                      Document{"NumberAtTopScanned", kNumberAtTop, All(Form::kScan, 4)},
                      Document{"RunningHeaderScanned", kRunningHeader, All(Form::kScan, 3)},
                      Document{"NextHeadingNamedScanned", kNextHeadingNamed, All(Form::kScan, 4)},
                      Document{"YearsAndCountsScanned", kNumberAtTopCentre, All(Form::kScan, 3)},
                      Document{"TextAndScansMixed",
                               kNumberAtTop,
                               {Form::kText, Form::kScan, Form::kText, Form::kScan, Form::kScan, Form::kText}},
                      Document{"EmptyTextLayer", kNumberAtTop, {Form::kText, Form::kEmpty, Form::kText, Form::kText}}),
    [](const ::testing::TestParamInfo<Document>& info) { return info.param.name; });

// The rule and page of each HIGH finding in a plain standard output.
std::multiset<std::pair<std::string, int>> HighFindings(const std::string& out) {
  std::multiset<std::pair<std::string, int>> high;
  for (const Shown& f : FindingsOf(out))
    if (f.confidence == "HIGH") high.insert({f.rule, f.page});
  return high;
}

// The speckle that a copier adds, at 0.5 % of the pixels: Tesseract reads
// some of it as dashes and quotation marks, which must not become findings.
TEST_F(KorvaneTest, SpeckledScanGivesNoHighFindingThatTheTextLacks) {
  std::vector<PdfPage> text, scan;
  for (int n = 1; n <= 2; ++n) {
    text.push_back(TextPage(kNumberAtTop, n, 2));
    scan.push_back(Scanned(sandbox_, text.back(), "speckled-" + std::to_string(n), {.speckle = 0.005}));
  }
  std::ofstream(sandbox_.work() / "text.pdf", std::ios::binary) << MakePdf(text);
  std::ofstream(sandbox_.work() / "speckled.pdf", std::ios::binary) << MakePdf(scan);
  const Outcome from_text = sandbox_.Korvane({"text.pdf"});
  const Outcome from_scan = sandbox_.Korvane({"speckled.pdf"});
  ASSERT_EQ(from_scan.exit_code, 0) << from_scan.err;

  const auto want = HighFindings(from_text.out);
  ASSERT_FALSE(want.empty()) << from_text.out;
  std::multiset<std::pair<std::string, int>> extra;
  const auto got = HighFindings(from_scan.out);
  std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::inserter(extra, extra.end()));
  EXPECT_THAT(extra, ::testing::IsEmpty()) << from_scan.out;
}

// A photo of a page that OCR cannot read: dark towards one corner, the ink
// all but gone.
const Degradation kUnreadablePhoto{.contrast = 0.05, .darkest = 0.2};

struct PoorScan {
  std::string name;
  std::vector<bool> unreadable;  // per page: photographed unreadably, or scanned cleanly
  std::string pages;             // as the warning names them
};
void PrintTo(const PoorScan& c, std::ostream* os) { *os << c.name; }

class PoorlyReadTest : public KorvaneTest, public ::testing::WithParamInterface<PoorScan> {};

// The warning stands where the clean box would, and before the findings
// of the pages that were read.
TEST_P(PoorlyReadTest, WarningNamesThePagesInsteadOfTheCleanBox) {
  const PoorScan& c = GetParam();
  std::vector<PdfPage> pages;
  const int count = static_cast<int>(c.unreadable.size());
  for (int n = 1; n <= count; ++n) {
    const Degradation spoilt = c.unreadable[static_cast<std::size_t>(n - 1)] ? kUnreadablePhoto : Degradation{};
    pages.push_back(Scanned(sandbox_, TextPage(kNumberAtTop, n, count), c.name + std::to_string(n), spoilt));
  }
  std::ofstream(sandbox_.work() / "photo.pdf", std::ios::binary) << MakePdf(pages);
  const Outcome run = sandbox_.Korvane({"photo.pdf"});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const locale::Messages m = locale::Get("en");
  const std::string warning = WarningLine(format::Sprintf(m.PoorlyRead, {c.pages}));
  EXPECT_THAT(run.out, ::testing::HasSubstr(warning));
  EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr(m.ResultClean)));
  if (const std::size_t findings = run.out.find(m.FindingsTitle); findings != std::string::npos) {
    EXPECT_LT(run.out.find(warning), findings) << run.out;
  }
  for (const Shown& f : FindingsOf(run.out)) {
    ASSERT_TRUE(f.page >= 1 && f.page <= count) << f.rule << " on page " << f.page;
    EXPECT_FALSE(c.unreadable[static_cast<std::size_t>(f.page - 1)]) << f.rule << " on page " << f.page;
  }
}

INSTANTIATE_TEST_SUITE_P(Scans, PoorlyReadTest,
                         ::testing::Values(PoorScan{"OnlyPage", {true}, "1"},
                                           PoorScan{"AmongReadPages", {false, true, false, true}, "2, 4"}),
                         [](const ::testing::TestParamInfo<PoorScan>& info) { return info.param.name; });

}  // namespace
}  // namespace korvane::e2e
