#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_MEDIA_TYPE_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_MEDIA_TYPE_H_

#include <string>

#include "internal/platform/errors/errors.h"

namespace korvane::extract {

// The file name's extension in lower case without the dot ("" when none).
std::string LowerExtension(const std::string& path);

// The media type of the file's content by libmagic ("application/pdf"),
// except that a text file named *.md or *.markdown is "text/markdown".
Result<std::string> DetectMediaType(const std::string& path);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_MEDIA_TYPE_H_
