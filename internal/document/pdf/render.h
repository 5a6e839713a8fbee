#ifndef KORVANE_INTERNAL_DOCUMENT_PDF_RENDER_H_
#define KORVANE_INTERNAL_DOCUMENT_PDF_RENDER_H_

#include <string>

#include "internal/document/ocr/pix.h"
#include "internal/document/pdf/bounded_copy.h"
#include "internal/document/pdf/pdf.h"
#include "internal/platform/errors/errors.h"

namespace korvane::extract {

// The resolution at which OCR reads a page: a scan's own, within what OCR
// wants (fewer pixels read worse, more hold nothing the scan has), and
// kOcrDpi for every other page. `scan_ppi` is the page's
// PdfDocument::ScanResolution.
inline constexpr int kOcrDpi = 300;
inline constexpr int kMinScanDpi = 150;
int OcrDpi(double scan_ppi);

// Renders the pages of the PDF at a path in grey for OCR, one after
// another, in a bounded helper of its own (BoundedCopy,
// limits::kPdfRenderTime for each page): an image of a few kilobytes can
// hold billions of pixels that poppler would decode for minutes. Start one
// for each OCR worker.
class PageRenderer {
 public:
  static StatusOr<PageRenderer> Start(const std::string& path);
  // The OcrDpi of the page at 0-based `index`, found in the helper.
  StatusOr<int> Dpi(int index);
  // The page at 0-based `index` at `dpi`. Fails as PdfDocument::RenderGrey
  // does, and on a bound, naming the page.
  StatusOr<PixPtr> Render(int index, int dpi);

 private:
  PageRenderer(BoundedCopy copy, std::string path) : copy_(std::move(copy)), path_(std::move(path)) {}
  std::string Request(int ask, int index, int dpi) const;

  BoundedCopy copy_;
  std::string path_;
};

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_PDF_RENDER_H_
