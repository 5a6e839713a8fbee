#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_RENDER_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_RENDER_H_

#include <string>

#include "internal/platform/errors/errors.h"
#include "internal/platform/extract/pdf.h"
#include "internal/platform/extract/pdf_copy.h"
#include "internal/platform/extract/pix.h"

namespace korvane::extract {

// Renders the pages of the PDF at a path in grey for OCR, one after
// another, in a bounded helper of its own (BoundedCopy,
// limits::kPdfRenderTime for each page): an image of a few kilobytes can
// hold billions of pixels that poppler would decode for minutes. Start one
// for each OCR worker.
class PageRenderer {
 public:
  static StatusOr<PageRenderer> Start(const std::string& path, int dpi);
  // The page at 0-based `index`. Fails as PdfDocument::RenderGrey does,
  // and on a bound, naming the page.
  StatusOr<PixPtr> Render(int index);

 private:
  PageRenderer(BoundedCopy copy, std::string path, int dpi)
      : copy_(std::move(copy)), path_(std::move(path)), dpi_(dpi) {}
  BoundedCopy copy_;
  std::string path_;
  int dpi_;
};

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_RENDER_H_
