#include "internal/scanner/textutil/page_markers.h"

#include "internal/platform/regex/regex.h"

namespace korvane::textutil {
namespace {

const regex::Pattern kPageMarker(R"((?i)\\?<\\?!--\s*page\s+\d+\s*--\\?>)");
const regex::Pattern kPageNumber(R"((?i)\\?<\\?!--\s*page\s+(\d+)\s*--\\?>)");
const regex::Pattern kPageMarkerLine(R"((?i)^\s*\\?<\\?!--\s*page\s+\d+\s*--\\?>\s*$)");

}  // namespace

const RE2& PageMarkerPattern() { return *kPageMarker; }
const RE2& PageNumberPattern() { return *kPageNumber; }
const RE2& PageMarkerLinePattern() { return *kPageMarkerLine; }

}  // namespace korvane::textutil
