#ifndef KORVANE_INTERNAL_DOCUMENT_DOCUMENT_H_
#define KORVANE_INTERNAL_DOCUMENT_DOCUMENT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"

// Document intake: one document file in, its text as Markdown-like text
// with page-marker lines out.
namespace korvane::document {

struct Document {
  std::string Path;      // exactly as the caller passed it
  std::string Text;      // UTF-8, with "<!-- page N -->" marker lines
  std::string MimeType;  // as the extraction facility reports it
  // The pages that OCR could read only a small part of, in page order.
  std::vector<std::uint64_t> PoorlyReadPages;
};

// Extracts the document at `path`: its embedded text layer, its decomposed
// umlauts composed, or by OCR in `language` when `force_ocr` is set or the
// layer shows umlauts that cannot be composed.
// Errors: "cannot access document: …", "path is a directory, not a
// file: …", "extracting document text: …".
StatusOr<Document> Load(const Context& ctx, const std::string& path, const std::string& language, bool force_ocr);

}  // namespace korvane::document

#endif  // KORVANE_INTERNAL_DOCUMENT_DOCUMENT_H_
