#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_MEDIA_TYPE_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_MEDIA_TYPE_H_

#include <string>

#include "internal/platform/errors/errors.h"

namespace korvane::extract {

// The file name's extension in lower case without the dot ("" when none).
std::string LowerExtension(const std::string& path);

// The media type of the file's content by libmagic ("application/pdf"),
// except that a text file named *.md or *.markdown is "text/markdown".
// Where the name decides, libmagic is not asked: a file named *.md or
// *.markdown without bytes that never stand in text is "text/markdown",
// one named *.pdf that starts with "%PDF-" is "application/pdf".
StatusOr<std::string> DetectMediaType(const std::string& path);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_MEDIA_TYPE_H_
