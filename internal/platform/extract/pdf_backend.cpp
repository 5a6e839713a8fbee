#include <memory>

#include "internal/platform/extract/backends.h"
#include "internal/platform/extract/pdf.h"

namespace korvane::extract {
namespace {

constexpr int kOcrDpi = 300;

// Every OCR worker opens the file itself: a poppler document must not be
// shared between threads.
PageImagesFactory RenderedPages(const std::string& path) {
  return [path]() -> Result<PageImages> {
    auto doc = PdfDocument::Open(path);
    if (!doc) return Fail(doc.error());
    auto shared = std::make_shared<PdfDocument>(std::move(*doc));
    return PageImages{.pixels = [shared](int index) { return shared->RenderedPixels(index, kOcrDpi); },
                      .image = [shared](int index) { return shared->Render(index, kOcrDpi); }};
  };
}

}  // namespace

Result<Extracted> ExtractPdf(const std::string& path, const BackendOptions& options) {
  auto doc = PdfDocument::Open(path);
  if (!doc) return Fail(doc.error());
  int count = doc->page_count();
  std::vector<PageWords> words(static_cast<std::size_t>(count));
  if (!options.force_ocr) {
    for (int i = 0; i < count; ++i) {
      auto page = doc->Words(i);
      if (!page) return Fail(page.error());
      words[static_cast<std::size_t>(i)] = std::move(*page);
    }
  }
  std::vector<std::string> texts = RenderPages(words);

  // Pages without a text layer are scans (or blank): OCR reads them.
  std::vector<int> scanned;
  for (int i = 0; i < count; ++i)
    if (words[static_cast<std::size_t>(i)].empty()) scanned.push_back(i);
  if (!scanned.empty()) {
    auto recognised = RecognisePages(scanned, RenderedPages(path), options.ocr);
    if (!recognised) return Fail(recognised.error());
    for (std::size_t k = 0; k < scanned.size(); ++k)
      texts[static_cast<std::size_t>(scanned[k])] = std::move((*recognised)[k]);
  }

  Extracted out;
  out.paged = true;
  for (int i = 0; i < count; ++i)
    out.pages.push_back({static_cast<std::uint64_t>(i + 1), std::move(texts[static_cast<std::size_t>(i)])});
  return out;
}

}  // namespace korvane::extract
