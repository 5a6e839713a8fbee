#ifndef KORVANE_INTERNAL_DOCUMENT_PDF_TEXT_LAYER_H_
#define KORVANE_INTERNAL_DOCUMENT_PDF_TEXT_LAYER_H_

#include <optional>
#include <string>
#include <vector>

#include "internal/document/pdf/pdf.h"
#include "internal/platform/errors/errors.h"

namespace korvane::extract {

// A PDF's pages and their text layer as Markdown.
struct TextLayer {
  int page_count = 0;
  // Per page, its size; none when it cannot be read.
  std::vector<std::optional<PageSize>> sizes;
  // Per page, when the words were read: its Markdown, and whether it has
  // any word at all (a page without is a scan, or blank).
  std::vector<std::string> texts;
  std::vector<bool> has_words;
};

// Reads the page count, the pages' sizes and, when `words`, the text layer
// of every page of the PDF at `path`, in a bounded helper (InBoundedCopy,
// limits::kPdfReadTime). Fails on a file that is not a readable PDF, one
// that needs a password, and one that exceeds a bound, naming it.
StatusOr<TextLayer> ReadTextLayer(const std::string& path, bool words);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_PDF_TEXT_LAYER_H_
