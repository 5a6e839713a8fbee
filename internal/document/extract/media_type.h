#ifndef KORVANE_INTERNAL_DOCUMENT_EXTRACT_MEDIA_TYPE_H_
#define KORVANE_INTERNAL_DOCUMENT_EXTRACT_MEDIA_TYPE_H_

#include <string>

#include "internal/platform/errors/errors.h"

namespace korvane::extract {

// The file name's extension in lower case without the dot ("" when none).
std::string LowerExtension(const std::string& path);

// The media type of the file's content by libmagic ("application/pdf"),
// except that a text file named *.md or *.markdown is "text/markdown", XML
// whose root element is html is "application/xhtml+xml", and a file named
// *.txt, *.text, *.md or *.markdown that libmagic knows only as
// "application/octet-stream" is text when at most one byte in a hundred
// (and one alone always) never stands in text: a stray NUL does not make a
// text binary. Where the name decides, libmagic is not asked: a file named
// *.md or *.markdown that reads as text is "text/markdown", one named *.pdf
// that starts with "%PDF-" is "application/pdf".
StatusOr<std::string> DetectMediaType(const std::string& path);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_EXTRACT_MEDIA_TYPE_H_
