/*
 * Holds the compiled page-marker patterns and finds a marker at a given byte with a cheap prefix
 * test before an anchored regex match. EscapePageMarkers runs that test at each "<" and rebuilds
 * the text with a backslash after every marker's "!".
 */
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
  // Anchored at pos, so the result is 0 unless a marker starts exactly there; the whole match
  // gives its length.
  if (!PageMarkerPattern().Match(text, pos, text.size(), RE2::ANCHOR_START, &marker, 1)) return 0;
  return marker.size();
}

void EscapePageMarkers(std::string& text) {
  std::string escaped;
  std::size_t copied = 0;
  for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    if (PageMarkerLengthAt(text, at) == 0) continue;
    // "<!" or "<\!": the escape goes after the "!", where the grammar wants
    // "--".
    const std::size_t after_bang = text.find('!', at) + 1;
    escaped.append(text, copied, after_bang - copied);
    escaped += '\\';
    copied = after_bang;
  }
  // after_bang is always above 0, so copied stays 0 only when no marker was found.
  if (copied == 0) return;
  escaped.append(text, copied);
  text = std::move(escaped);
}

}  // namespace korvane::textutil
