#ifndef KORVANE_TESTS_FUZZ_EXTRACTION_H_
#define KORVANE_TESTS_FUZZ_EXTRACTION_H_

#include <string>
#include <string_view>

#include "internal/document/extract/extract.h"
#include "internal/platform/errors/errors.h"

// What the extraction targets share: the file they write each input to,
// the settings they extract with, and the checks of what comes out.
namespace korvane::fuzz {

// A file named `name` in a directory of this process's own, removed at
// exit; holds `bytes` when the call returns.
std::string WriteInput(const std::string& name, const std::string& bytes);

// The settings document intake uses, without the result cache (every input
// is a new file at the same path); `bits` may turn off markers (bit 0) and
// post-processing (bit 1).
extract::Settings SettingsFor(unsigned bits);

// Media types that the facility reads as text files: text, but neither
// HTML nor RTF, which pandoc converts.
bool ReadAsText(std::string_view media_type);

// Requires what every extraction promises: a failure names the file; a
// result is valid UTF-8, its pages are numbered 1, 2, ... in order, each its
// marker line when markers are on and its trimmed text after a blank line,
// and the content is those pages, one blank line apart (and tidy when
// post-processing is on and the file is not a text file, and without the
// ligatures U+FB00 to U+FB06 when it is not); no page marker but the
// facility's own.
void CheckExtraction(const StatusOr<extract::ExtractionResult>& result, const std::string& path,
                     const extract::Settings& settings);

// The page's text without its marker line.
std::string_view PageText(const extract::Page& page, const extract::Settings& settings);

// Requires what post-processing promises of a text: no blank or tab at a
// line end, and no more than two line feeds in a row.
void RequireTidy(std::string_view text, std::string_view where);

}  // namespace korvane::fuzz

#endif  // KORVANE_TESTS_FUZZ_EXTRACTION_H_
