#ifndef KORVANE_INTERNAL_DOCUMENT_EXTRACT_READERS_H_
#define KORVANE_INTERNAL_DOCUMENT_EXTRACT_READERS_H_

#include <string>
#include <vector>

#include "internal/document/extract/extract.h"
#include "internal/document/ocr/ocr.h"
#include "internal/platform/errors/errors.h"

// The format readers behind Extract. Each returns raw text (not yet made
// valid UTF-8 or post-processed); errors name the cause, not the file.
namespace korvane::extract {

// What a reader found: pages for formats that have them, else one text.
struct Extracted {
  bool paged = false;
  std::vector<Page> pages;
  std::string text;
};

struct BackendOptions {
  bool force_ocr = false;
  OcrOptions ocr;
};

// The text layer of every page as Markdown; pages without text, and all
// pages when OCR is forced, are recognised by OCR.
StatusOr<Extracted> ExtractPdf(const std::string& path, const BackendOptions& options);
// PNG, JPEG, TIFF (every frame a page), BMP, GIF, WebP by OCR.
StatusOr<Extracted> ExtractImage(const std::string& path, const BackendOptions& options);
// Plain text and Markdown, as they are.
StatusOr<Extracted> ReadTextFile(const std::string& path);

// The Latin ligatures U+FB00 to U+FB06 ("ﬁ"), which a font's text layer or
// OCR gives for the one glyph that joins some letters, as those letters
// ("fi"): the page prints the letters, and word lists know only them.
void SpellOutLigatures(std::string& text);

// The post-processing of the text that a reader made: blanks and tabs at
// line ends dropped, runs of blank lines cut to one.
void Tidy(std::string& text);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_EXTRACT_READERS_H_
