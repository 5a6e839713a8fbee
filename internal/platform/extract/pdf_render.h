#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_RENDER_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_RENDER_H_

#include "internal/platform/errors/errors.h"
#include "internal/platform/extract/pdf.h"
#include "internal/platform/extract/pdf_copy.h"
#include "internal/platform/extract/pix.h"

namespace korvane::extract {

// Renders a PDF's pages in grey for OCR, one after another, in a bounded
// copy of its own (BoundedCopy, limits::kPdfRenderTime for each page): an
// image of a few kilobytes can hold billions of pixels that poppler would
// decode for minutes. Start one for each OCR worker before its engine, the
// copy being cheapest while this process is small.
class PageRenderer {
 public:
  static StatusOr<PageRenderer> Start(const PdfFile& file, int dpi);
  // The page at 0-based `index`. Fails as PdfDocument::RenderGrey does,
  // and on a bound, naming the page.
  StatusOr<PixPtr> Render(int index);

 private:
  PageRenderer(BoundedCopy copy, int dpi) : copy_(std::move(copy)), dpi_(dpi) {}
  BoundedCopy copy_;
  int dpi_;
};

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_RENDER_H_
