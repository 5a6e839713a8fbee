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
      i = j;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

int DisplayWidth(std::string_view text) {
  const std::string plain = StripEscapes(text);
  int width = 0;
  for (std::size_t pos = 0; pos < plain.size();) {
    const unicode::Decoded d = unicode::DecodeRune(plain, pos);
    pos += static_cast<std::size_t>(d.size);
    width += std::max(0, utf8proc_charwidth(static_cast<utf8proc_int32_t>(d.rune)));
  }
  return width;
}

}  // namespace korvane::term
