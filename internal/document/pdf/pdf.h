#ifndef KORVANE_INTERNAL_DOCUMENT_PDF_PDF_H_
#define KORVANE_INTERNAL_DOCUMENT_PDF_PDF_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "internal/document/pdf/layout.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {

namespace poppler_reader {
class Document;
}

class PdfDocument;

// A page's size in points (1/72 inch).
struct PageSize {
  double width = 0, height = 0;
};

// The number of pixels of a page of `size` rendered at `dpi`; anything
// beyond limits::kMaxImagePixels counts as just beyond it.
std::int64_t PixelsAt(PageSize size, int dpi);

// A page rendered in grey: one byte per pixel, row after row.
struct GreyPage {
  int width = 0, height = 0;
  std::string pixels;
};

// A PDF file to open with poppler, mapped into memory once when it is not
// too large: poppler reads a file a few hundred bytes at a time, a system
// call each, and every thread that works on the file parses it anew. The
// bytes are shared, read-only, by every document opened from it, and by
// every helper that maps the file (fileio::MapBounded).
class PdfFile {
 public:
  // Never fails: a file that cannot be read, or one of more than
  // `max_bytes_in_memory` (the bound also keeps its size within what
  // poppler takes from memory), is left to poppler to read from disk (whose
  // opening fails for a file it cannot read either).
  static PdfFile Read(const std::string& path, std::uint64_t max_bytes_in_memory = limits::kPdfBytesInMemory);

  // Fails on a file that is not a readable PDF and on one that needs a
  // password.
  StatusOr<PdfDocument> Open() const;

  // Opens the PDF reader, which stays open for the process; Open does so
  // too. Fails when it cannot be loaded.
  static Status LoadReader();

 private:
  std::string path_;
  std::shared_ptr<const std::string_view> bytes_;  // null: poppler reads the file itself
};

// A PDF opened with poppler. One object serves one thread; open the file
// once per thread to work on pages in parallel.
class PdfDocument {
 public:
  PdfDocument(PdfDocument&&) noexcept;
  PdfDocument& operator=(PdfDocument&&) noexcept;
  ~PdfDocument();

  int page_count() const;
  // The words of the page's text layer in reading order.
  StatusOr<PageWords> Words(int index) const;
  StatusOr<PageSize> Size(int index) const;
  // The number of pixels of the page rendered at `dpi`.
  StatusOr<std::int64_t> RenderedPixels(int index, int dpi) const;
  // The resolution in pixels per inch of the page's picture when the page
  // is a scan (images, the largest over at least half of it, and no
  // visible text), else 0.
  StatusOr<double> ScanResolution(int index) const;
  // The page rendered in grey at `dpi`; fails for a page of more pixels
  // than OCR takes. Rendering has no bound of its own in time or memory
  // (PageRenderer gives it one).
  StatusOr<GreyPage> RenderGrey(int index, int dpi) const;

 private:
  friend class PdfFile;
  PdfDocument(std::shared_ptr<const std::string_view> bytes, std::unique_ptr<poppler_reader::Document> doc);
  std::shared_ptr<const std::string_view> bytes_;  // outlives `doc_`, which reads them
  std::unique_ptr<poppler_reader::Document> doc_;
};

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_PDF_PDF_H_
