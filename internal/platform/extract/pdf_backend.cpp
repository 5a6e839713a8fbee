/*
 * Extracts a PDF's pages as text. The text layer is read first through ReadTextLayer, and then
 * every page without words, or every page when force_ocr is set, is passed to RecognisePages. OCR
 * results are written back over those pages' entries, so the output has one entry per page,
 * numbered from 1.
 */
#include <memory>
#include <string>
#include <vector>

#include "internal/platform/extract/backends.h"
#include "internal/platform/extract/pdf.h"
#include "internal/platform/extract/pdf_text_layer.h"

namespace korvane::extract {
namespace {

constexpr int kOcrDpi = 300;

// Every OCR worker opens the file itself: a poppler document must not be
// shared between threads.
PageImagesFactory RenderedPages(const PdfFile& file) {
  // The lambda captures a copy of `file`, so the factory stays usable after the caller's PdfFile
  // is gone.
  return [file]() -> StatusOr<PageImages> {
    auto doc = file.Open();
    if (!doc) return Fail(doc.error());
    // Both callbacks share this one document, and it lives as long as either of them does.
    auto shared = std::make_shared<PdfDocument>(std::move(*doc));
    return PageImages{.pixels = [shared](int index) { return shared->RenderedPixels(index, kOcrDpi); },
                      .image = [shared](int index) { return shared->Render(index, kOcrDpi); }};
  };
}

}  // namespace

StatusOr<Extracted> ExtractPdf(const std::string& path, const BackendOptions& options) {
  const PdfFile file = PdfFile::Read(path);
  auto layer = ReadTextLayer(file, !options.force_ocr);
  if (!layer) return Fail(layer.error());
  const int count = layer->page_count;
  std::vector<std::string> texts = std::move(layer->texts);
  // With force_ocr, ReadTextLayer is asked for no words and gives no texts, so this gives every
  // page an empty entry for OCR to fill.
  texts.resize(static_cast<std::size_t>(count));
  std::vector<bool> poorly_read(static_cast<std::size_t>(count));

  // Pages without a text layer are scans (or blank): OCR reads them.
  std::vector<int> scanned;
  // With force_ocr, has_words is empty; the short-circuit keeps it from being indexed.
  for (int i = 0; i < count; ++i)
    if (options.force_ocr || !layer->has_words[static_cast<std::size_t>(i)]) scanned.push_back(i);
  if (!scanned.empty()) {
    auto recognised = RecognisePages(scanned, RenderedPages(file), options.ocr);
    if (!recognised) return Fail(recognised.error());
    // Result k belongs to page scanned[k], in the order the pages were passed in.
    for (std::size_t k = 0; k < scanned.size(); ++k) {
      const auto page = static_cast<std::size_t>(scanned[k]);
      poorly_read[page] = (*recognised)[k].poorly_read;
      texts[page] = std::move((*recognised)[k].text);
    }
  }

  Extracted out;
  out.paged = true;
  for (int i = 0; i < count; ++i)
    out.pages.push_back({static_cast<std::uint64_t>(i + 1), std::move(texts[static_cast<std::size_t>(i)]),
                         poorly_read[static_cast<std::size_t>(i)]});
  return out;
}

}  // namespace korvane::extract
