#ifndef KORVANE_INTERNAL_SCANNER_TEXTUTIL_PAGE_MARKERS_H_
#define KORVANE_INTERNAL_SCANNER_TEXTUTIL_PAGE_MARKERS_H_

#include <re2/re2.h>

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

}  // namespace korvane::textutil

#endif  // KORVANE_INTERNAL_SCANNER_TEXTUTIL_PAGE_MARKERS_H_
