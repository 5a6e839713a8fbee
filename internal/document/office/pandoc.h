#ifndef KORVANE_INTERNAL_DOCUMENT_OFFICE_PANDOC_H_
#define KORVANE_INTERNAL_DOCUMENT_OFFICE_PANDOC_H_

#include <string>

#include "internal/platform/errors/errors.h"

namespace korvane::extract {

// The text of a DOCX, ODT, RTF, EPUB or HTML file (`pandoc_format` is
// pandoc's name of its format) as pandoc writes it in GitHub-flavoured
// Markdown, not yet made valid UTF-8. Errors name the cause, not the file.
StatusOr<std::string> ReadWithPandoc(const std::string& path, const std::string& pandoc_format);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OFFICE_PANDOC_H_
