// The extraction facility on PDF files, with the settings of document
// intake. The first input byte chooses how the rest is read:
// - most inputs describe pages of text runs (position, size, weight, text),
//   written as a PDF by the test writer: the text layer and its Markdown
//   (lines, paragraphs, headings by size, bold runs, lists) are the code
//   worth fuzzing, and every character a page shows must come from a run;
// - the others are PDF bytes as they stand (seeds from the samples), for
//   the paths around poppler.
// OCR takes seconds a page (most of it Tesseract starting up), a hundred
// times a text layer's time, and little of it is our code: only inputs
// whose first byte ends in the bits 1000 may have pages without a text
// layer, and only small ones; other inputs with such a page are refused.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "internal/document/extract/extract.h"
#include "internal/document/pdf/pdf.h"
#include "internal/document/testing/pdf_writer.h"
#include "internal/platform/context/context.h"
#include "internal/platform/unicode/unicode.h"
#include "tests/fuzz/extraction.h"
#include "tests/fuzz/invariants.h"

namespace korvane::fuzz {
namespace {

using extract::testing::PdfPage;
using extract::testing::TextRun;

constexpr int kMaxPages = 6;
constexpr int kMaxRuns = 12;
constexpr std::size_t kMaxRunBytes = 80;
constexpr int kOcrDpi = 300;
// A textless page up to this many pixels at the OCR resolution (a square
// of about an inch) is recognised; larger ones make the input too slow.
constexpr std::int64_t kMaxOcrPixels = 300 * 300;
constexpr int kMaxRawPages = 16;

// The ASCII letters and digits of a text, sorted: what must survive the
// layout, whatever order and markup it gives the words.
std::string Alnums(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  }
  std::ranges::sort(out);
  return out;
}

// The same of a page's text layer, where a letter followed by a combining
// diaeresis is an umlaut that the writer split as a damaged layer does, not
// its base letter. (A diaeresis in a run's text is written as '?'.)
std::string ShownAlnums(std::string_view text) {
  constexpr std::string_view kDiaeresis = "\u0308";
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!text.substr(i + 1).starts_with(kDiaeresis)) joined += text[i];
  }
  return Alnums(joined);
}

// Pages of text runs inside an A5-sized page; with `scans`, now and then
// a small page with no text, for OCR.
std::vector<PdfPage> DescribedPages(FuzzedDataProvider& input, bool scans) {
  std::vector<PdfPage> pages(static_cast<std::size_t>(input.ConsumeIntegralInRange(1, kMaxPages)));
  for (PdfPage& page : pages) {
    page.width = 420;
    page.height = 595;
    if (scans && input.ConsumeIntegralInRange(0, 7) == 7) {
      page.width = page.height = 60;
      continue;
    }
    const int runs = input.ConsumeIntegralInRange(1, kMaxRuns);
    for (int i = 0; i < runs; ++i) {
      TextRun run;
      run.x = input.ConsumeIntegralInRange(0, 400);
      run.y = input.ConsumeIntegralInRange(20, 590);
      run.size = input.ConsumeIntegralInRange(4, 40) / 2.0 + 4;
      run.bold = input.ConsumeBool();
      run.text = unicode::ToValidUTF8(input.ConsumeRandomLengthString(kMaxRunBytes));
      if (run.text.empty()) run.text = "Wort";  // what a short input leaves
      page.runs.push_back(std::move(run));
    }
  }
  return pages;
}

// Whether the file has not too many pages, and each has a text layer or,
// with `scans`, is small enough for OCR.
bool CheapToExtract(const std::string& path, bool scans) {
  auto doc = extract::PdfFile::Read(path).Open();
  if (!doc) return true;  // the facility fails at once too
  if (doc->page_count() > kMaxRawPages) return false;
  for (int i = 0; i < doc->page_count(); ++i) {
    auto words = doc->Words(i);
    if (!words || !words->empty()) continue;
    auto pixels = doc->RenderedPixels(i, kOcrDpi);
    if (!scans || (pixels && *pixels > kMaxOcrPixels)) return false;
  }
  return true;
}

// Each page shows only letters and digits of its own runs.
void CheckLetters(const std::vector<PdfPage>& described, const extract::ExtractionResult& result,
                  const extract::Settings& settings) {
  Require(result.pages.size() == described.size(), "one page for each page written");
  for (std::size_t i = 0; i < described.size(); ++i) {
    if (described[i].runs.empty()) continue;  // recognised, not read
    std::string written;
    for (const TextRun& run : described[i].runs) written += run.text;
    const std::string wanted = Alnums(written), shown = ShownAlnums(PageText(result.pages[i], settings));
    std::string extra;
    std::ranges::set_difference(shown, wanted, std::back_inserter(extra));
    Require(extra.empty(), "page " + std::to_string(i + 1) +
                               " shows only the letters and digits written on it, not \"" + extra + "\" in:\n" +
                               std::string(PageText(result.pages[i], settings)));
  }
}

}  // namespace
}  // namespace korvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  if (size == 0) return 0;
  const unsigned bits = data[0];
  const extract::Settings settings = fuzz::SettingsFor(bits);
  const bool raw = (bits & 0xf0) == 0xf0;
  const bool scans = (bits & 0x0f) == 0x08;
  FuzzedDataProvider input(data + 1, size - 1);

  std::vector<extract::testing::PdfPage> described;
  std::string bytes;
  if (raw) {
    bytes = input.ConsumeRemainingBytesAsString();
  } else {
    described = fuzz::DescribedPages(input, scans);
    bytes =
        extract::testing::MakePdf(described, {.umlauts = (bits & 4) != 0 ? extract::testing::UmlautLayer::kDecomposed
                                                                         : extract::testing::UmlautLayer::kWhole});
  }
  const std::string path = fuzz::WriteInput("input.pdf", bytes);
  if (!fuzz::CheapToExtract(path, scans)) return -1;

  const auto result = extract::Extract(Context::Background(), path, settings);
  fuzz::CheckExtraction(result, path, settings);
  if (!raw) {
    fuzz::Require(result.has_value(), "a written PDF is read: " + (result ? "" : result.error().message()));
    fuzz::Require(result->mime_type == "application/pdf", "a PDF is a PDF");
    fuzz::CheckLetters(described, *result, settings);
  }
  return 0;
}
