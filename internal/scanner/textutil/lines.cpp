/*
 * Splits text into lines and whitespace-separated fields, and shortens strings for display at a
 * byte or a character count. The character-aware helpers step through UTF-8 by the size
 * unicode::DecodeRune reports at each position.
 */
#include "internal/scanner/textutil/lines.h"

#include <algorithm>

#include "internal/platform/unicode/unicode.h"

namespace korvane::textutil {
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(start), static_cast<std::int64_t>(start)});
      return lines;
    }
    lines.push_back({text.substr(start, end - start), static_cast<std::int64_t>(start)});
    // Skipping the line feed makes the next Offset its first byte: for "a\n" start becomes 2 and
    // the final line pushed is empty.
    start = end + 1;
  }
}

std::string_view TrimRightBlanks(std::string_view s) {
  std::size_t end = s.find_last_not_of(" \t");
  // npos means s is empty or all blanks, so the result is empty.
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::vector<std::string_view> Fields(std::string_view s) {
  std::vector<std::string_view> fields;
  // npos marks that no field is open; a field opens at its first non-space rune and closes at the
  // next space.
  std::size_t start = std::string_view::npos;
  for (std::size_t pos = 0; pos < s.size();) {
    const unicode::Decoded d = unicode::DecodeRune(s, pos);
    const bool space = unicode::IsSpace(d.rune);
    if (space && start != std::string_view::npos) {
      fields.push_back(s.substr(start, pos - start));
      start = std::string_view::npos;
    } else if (!space && start == std::string_view::npos) {
      start = pos;
    }
    pos += static_cast<std::size_t>(d.size);
  }
  // Closes a field that runs to the end of s.
  if (start != std::string_view::npos) fields.push_back(s.substr(start));
  return fields;
}

std::int64_t CountFields(std::string_view s) { return static_cast<std::int64_t>(Fields(s).size()); }

std::string CutBytes(std::string_view s, std::size_t n) {
  if (s.size() <= n) return std::string(s);
  return std::string(s.substr(0, n)) + "...";
}

std::string CutBytesWhole(std::string_view s, std::size_t n) {
  if (s.size() <= n) return std::string(s);
  std::size_t end = 0;
  while (end < n) {
    const auto size = static_cast<std::size_t>(unicode::DecodeRune(s, end).size);
    // Stops before a character that would cross n bytes: for "üü" and n 3, the first ü ends at 2
    // and the second would end at 4, so 2 bytes are kept.
    if (end + size > n) break;
    end += size;
  }
  return std::string(s.substr(0, end)) + "...";
}

std::string CutRunes(std::string_view s, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t count = 0; count < n && pos < s.size(); ++count) {
    pos += static_cast<std::size_t>(unicode::DecodeRune(s, pos).size);
  }
  // Reaching the end within n characters keeps s whole, without "...".
  if (pos >= s.size()) return std::string(s);
  return std::string(s.substr(0, pos)) + "...";
}

}  // namespace korvane::textutil
