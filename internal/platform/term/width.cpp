/*
 * Measures and cuts text by terminal columns: StripEscapes drops CSI sequences, DisplayWidth adds
 * utf8proc's per-character widths over what remains, and FitWidth keeps whole characters while the
 * total stays within the limit.
 */
#include "internal/platform/term/width.h"

#include <utf8proc.h>

#include <algorithm>

#include "internal/platform/unicode/unicode.h"

namespace korvane::term {

std::string StripEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      // CSI: parameter and intermediate bytes up to a final byte 0x40-0x7E.
      std::size_t j = i + 2;
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7e)) ++j;
      // An unfinished sequence runs j to the end and drops the rest of the text; the loop's ++i
      // then steps past the final byte.
      i = j;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

namespace {
// Clamped at 0, so no character can lower a total.
int RuneWidth(char32_t r) { return std::max(0, utf8proc_charwidth(static_cast<utf8proc_int32_t>(r))); }
}  // namespace

int DisplayWidth(std::string_view text) {
  const std::string plain = StripEscapes(text);
  int width = 0;
  for (std::size_t pos = 0; pos < plain.size();) {
    const unicode::Decoded d = unicode::DecodeRune(plain, pos);
    pos += static_cast<std::size_t>(d.size);
    width += RuneWidth(d.rune);
  }
  return width;
}

std::string FitWidth(std::string_view text, int columns) {
  int width = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::DecodeRune(text, pos);
    // Uses > so zero-width marks still fit once the limit is reached; a limit below 0 gives an
    // empty result.
    if (width + RuneWidth(d.rune) > columns) break;
    width += RuneWidth(d.rune);
    pos += static_cast<std::size_t>(d.size);
  }
  return std::string(text.substr(0, pos));
}

}  // namespace korvane::term
