#ifndef KORVANE_INTERNAL_DOCUMENT_OCR_LANGUAGES_H_
#define KORVANE_INTERNAL_DOCUMENT_OCR_LANGUAGES_H_

#include <optional>
#include <string>
#include <string_view>

namespace korvane::extract {

// The Debian package that brings the Tesseract language `language` (the
// name of its data file: "deu", "chi_sim"), or none when Debian has no
// such language.
std::optional<std::string> DebianPackage(std::string_view language);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OCR_LANGUAGES_H_
