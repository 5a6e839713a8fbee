#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_H_

#include <cstdint>
#include <memory>
#include <string>

#include "internal/platform/errors/errors.h"
#include "internal/platform/extract/pdf_layout.h"
#include "internal/platform/extract/pix.h"

namespace poppler {
class document;
}

namespace korvane::extract {

// A PDF opened with poppler. One object serves one thread; open the file
// once per thread to work on pages in parallel.
class PdfDocument {
 public:
  // Fails on a file that is not a readable PDF and on one that needs a
  // password.
  static StatusOr<PdfDocument> Open(const std::string& path);

  PdfDocument(PdfDocument&&) noexcept;
  PdfDocument& operator=(PdfDocument&&) noexcept;
  ~PdfDocument();

  int page_count() const;
  // The words of the page's text layer in reading order.
  StatusOr<PageWords> Words(int index) const;
  // The number of pixels of the page rendered at `dpi`.
  StatusOr<std::int64_t> RenderedPixels(int index, int dpi) const;
  // The page rendered in grey at `dpi`; fails for a page of more pixels
  // than OCR takes.
  StatusOr<PixPtr> Render(int index, int dpi) const;

 private:
  explicit PdfDocument(std::unique_ptr<poppler::document> doc);
  std::unique_ptr<poppler::document> doc_;
};

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_H_
