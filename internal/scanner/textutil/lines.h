#ifndef KORVANE_INTERNAL_SCANNER_TEXTUTIL_LINES_H_
#define KORVANE_INTERNAL_SCANNER_TEXTUTIL_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Line and string helpers for the line-based rules. Pure; views point into
// the text they were given.
namespace korvane::textutil {

// One line without its line feed and the byte offset of its first byte.
struct Line {
  std::string_view Text;
  std::int64_t Offset = 0;
};

// Splits at every line feed. A carriage return stays part of its line and
// the text after the last line feed is a line too, also when it is empty,
// so an empty text is one empty line.
std::vector<Line> SplitLines(std::string_view text);

// `s` without blanks and tabs at its right end.
std::string_view TrimRightBlanks(std::string_view s);

// The runs of characters that are not Unicode white space.
std::vector<std::string_view> Fields(std::string_view s);

// Number of those runs.
std::int64_t CountFields(std::string_view s);

// The first `n` bytes of `s` followed by "..." when `s` is longer; the cut
// may fall inside a character.
std::string CutBytes(std::string_view s, std::size_t n);

// The same, but the cut goes back to the last character boundary at or
// before `n` bytes, so that no character is split; every invalid byte
// counts as one character.
std::string CutBytesWhole(std::string_view s, std::size_t n);

// The first `n` characters of `s` followed by "..." when `s` has more;
// every invalid byte counts as one character.
std::string CutRunes(std::string_view s, std::size_t n);

}  // namespace korvane::textutil

#endif  // KORVANE_INTERNAL_SCANNER_TEXTUTIL_LINES_H_
