#ifndef KORVANE_INTERNAL_DOCUMENT_EXTRACT_READERS_H_
#define KORVANE_INTERNAL_DOCUMENT_EXTRACT_READERS_H_

#include <string>
#include <vector>

#include "internal/document/extract/extract.h"
#include "internal/document/ocr/ocr.h"
#include "internal/platform/errors/errors.h"

// The readers behind Extract. Each returns raw text (not yet made valid
// UTF-8 or post-processed); errors name the cause, not the file. Office
// formats come through internal/document/office: pandoc's text, and
// LibreOffice's PDF, which ReadPdf reads.
namespace korvane::extract {

// What a reader found: pages for formats that have them, else one text.
struct Extracted {
  bool paged = false;
  std::vector<Page> pages;
  std::string text;
};

// What a reader is asked beyond the file: whether OCR reads every page,
// and how OCR reads.
struct ReaderOptions {
  bool force_ocr = false;
  OcrOptions ocr;
};

// The text layer of every page as Markdown; pages without text, and all
// pages when OCR is forced, are recognised by OCR.
StatusOr<Extracted> ReadPdf(const std::string& path, const ReaderOptions& options);
// PNG, JPEG, TIFF (every frame a page), BMP, GIF, WebP by OCR.
StatusOr<Extracted> ReadImage(const std::string& path, const ReaderOptions& options);
// Plain text and Markdown, as they are.
StatusOr<Extracted> ReadTextFile(const std::string& path);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_EXTRACT_READERS_H_
