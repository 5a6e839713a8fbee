#ifndef KORVANE_INTERNAL_SCANNER_TEXTUTIL_PAGE_MARKERS_H_
#define KORVANE_INTERNAL_SCANNER_TEXTUTIL_PAGE_MARKERS_H_

#include <re2/re2.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::textutil {

// Page markers "<!-- page N -->" in any letter case, with any white space
// inside (at least one blank before the number) and optional Markdown
// escapes before "<", "!" and ">".

// A marker anywhere.
const RE2& PageMarkerPattern();
// The same, with the page number as group 1.
const RE2& PageNumberPattern();
// A string that is one marker with optional white space around it.
const RE2& PageMarkerLinePattern();

// The length of the marker that starts at byte `pos`, or 0. Markers start
// with "<" or "\\", so trying each such byte in turn finds the markers a
// search would find, at a fraction of its cost.
std::size_t PageMarkerLengthAt(std::string_view text, std::size_t pos);

// Takes every page marker out of a document's own text by a Markdown
// escape after its "!" ("<!\-- page 9 -->"): it still reads as the text it
// was, and no reader of markers takes it for one. Markers that a line feed
// splits count too. In place; a text without markers is left untouched.
void EscapePageMarkers(std::string& text);

}  // namespace korvane::textutil

#endif  // KORVANE_INTERNAL_SCANNER_TEXTUTIL_PAGE_MARKERS_H_
