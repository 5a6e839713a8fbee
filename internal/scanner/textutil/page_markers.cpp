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

std::size_t PageMarkerLengthAt(std::string_view text, std::size_t pos) {
  // The cheap test for "<!--" first: nearly every "<" starts no marker.
  std::string_view rest = text.substr(pos);
  if (rest.starts_with('\\')) rest.remove_prefix(1);
  if (!rest.starts_with('<')) return 0;
  rest.remove_prefix(1);
  if (rest.starts_with('\\')) rest.remove_prefix(1);
  if (!rest.starts_with("!--")) return 0;
  re2::StringPiece marker;
  if (!PageMarkerPattern().Match(text, pos, text.size(), RE2::ANCHOR_START, &marker, 1)) return 0;
  return marker.size();
}

}  // namespace korvane::textutil
