// A driver for timing the extraction facility from a script:
//   extract_driver text-pdf PAGES OUT.pdf      writes a text PDF
//   extract_driver scanned-pdf PAGES OUT.pdf   writes a PDF of page images
//   extract_driver extract FILE [THREADS]      extracts FILE (THREADS > 0:
//                                             OCR on that many threads)
//                                             and prints the number of bytes
//                                             extracted
//   extract_driver text FILE                   prints the text of FILE with
//                                             its page markers

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "internal/document/extract/extract.h"
#include "internal/document/extract/readers.h"
#include "internal/document/testing/fixtures.h"
#include "internal/document/testing/pdf_writer.h"
#include "internal/platform/process/process.h"

namespace {

using namespace korvane;
using namespace korvane::extract;

const char* kSentences[] = {
    "Die Untersuchung zeigt, dass die Ergebnisse in mehreren Bereichen deutlich voneinander abweichen.",
    "Im Folgenden werden die wichtigsten Aspekte der Fragestellung ausführlich erläutert.",
    "Zürich, Genf und Basel gehören zu den größten Städten der Schweiz — mit vielen Besuchern.",
    "Außerdem lässt sich feststellen, dass die Methode für ähnliche Aufgaben geeignet ist.",
};

std::vector<testing::PdfPage> TextPages(int count) {
  std::vector<testing::PdfPage> pages;
  for (int p = 0; p < count; ++p) {
    testing::PdfPage page;
    page.runs.push_back({.x = 60, .y = 70, .size = 18, .bold = true, .text = "Kapitel " + std::to_string(p + 1)});
    double y = 110;
    for (int line = 0; line < 40; ++line, y += 16) {
      if (line % 8 == 7) y += 8;  // a paragraph gap
      page.runs.push_back({.x = 60, .y = y, .size = 10, .bold = line % 11 == 3, .text = kSentences[(p + line) % 4]});
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

int Complain(const std::string& message) {
  std::fprintf(stderr, "extract_driver: %s\n", message.c_str());
  return 1;
}

int WriteTextPdf(int pages, const std::string& out) {
  testing::ScratchDir dir;
  std::FILE* f = std::fopen(out.c_str(), "wb");
  if (f == nullptr) return Complain("cannot write " + out);
  std::string pdf = testing::MakePdf(TextPages(pages));
  std::fwrite(pdf.data(), 1, pdf.size(), f);
  std::fclose(f);
  return 0;
}

// Every page is a text page rendered at 200 dpi, as a scanner would.
int WriteScannedPdf(int pages, const std::string& out) {
  testing::ScratchDir dir;
  std::vector<testing::PdfPage> scanned;
  std::vector<testing::PdfPage> text = TextPages(pages);
  for (int p = 0; p < pages; ++p) {
    std::string pdf = dir.Write("p.pdf", testing::MakePdf({text[static_cast<std::size_t>(p)]}));
    auto jpeg = testing::RenderFirstPage(pdf, dir.File("p"), 200, "jpeg");
    if (!jpeg) return Complain(jpeg.error().message());
    auto image = testing::ReadJpeg(*jpeg);
    if (!image) return Complain(image.error().message());
    scanned.push_back({.image = *image});
  }
  std::FILE* f = std::fopen(out.c_str(), "wb");
  if (f == nullptr) return Complain("cannot write " + out);
  std::string pdf = testing::MakePdf(scanned);
  std::fwrite(pdf.data(), 1, pdf.size(), f);
  std::fclose(f);
  return 0;
}

StatusOr<ExtractionResult> ExtractWithMarkers(const std::string& path) {
  Settings s;
  s.pages = PageSettings{.insert_page_markers = true};
  return Extract(Context::Background(), path, s);
}

int PrintText(const std::string& path) {
  auto r = ExtractWithMarkers(path);
  if (!r) return Complain(r.error().message());
  std::fwrite(r->content.data(), 1, r->content.size(), stdout);
  return 0;
}

int Run(const std::string& path, int threads) {
  std::size_t bytes = 0;
  if (threads > 0) {
    ReaderOptions options;
    options.ocr.threads = threads;
    auto r = ReadPdf(path, options);
    if (!r) return Complain(r.error().message());
    for (const Page& p : r->pages) bytes += p.content.size();
  } else {
    auto r = ExtractWithMarkers(path);
    if (!r) return Complain(r.error().message());
    bytes = r->content.size();
  }
  std::printf("%zu\n", bytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto helped = korvane::process::RunAsHelper(argc, argv)) return *helped;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "text-pdf") return WriteTextPdf(std::atoi(args[1].c_str()), args[2]);
  if (args.size() == 3 && args[0] == "scanned-pdf") return WriteScannedPdf(std::atoi(args[1].c_str()), args[2]);
  if (args.size() >= 2 && args[0] == "extract") return Run(args[1], args.size() > 2 ? std::atoi(args[2].c_str()) : 0);
  if (args.size() == 2 && args[0] == "text") return PrintText(args[1]);
  return Complain("usage: extract_driver text-pdf|scanned-pdf PAGES OUT | extract FILE [THREADS] | text FILE");
}
