#include "internal/platform/term/visible.h"

#include "internal/platform/unicode/unicode.h"

namespace korvane::term {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendByte(std::string& out, unsigned char b) {
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0xf];
}

void AppendC1(std::string& out, char32_t r) {
  out += "\\u00";
  out += kHex[(r >> 4) & 0xf];
  out += kHex[r & 0xf];
}

}  // namespace

std::string Visible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7f) {
        AppendByte(out, b);
      } else {
        out += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    const unicode::Decoded d = unicode::DecodeRune(text, i);
    if (d.rune == unicode::kReplacement && d.size == 1) {
      AppendByte(out, b);
    } else if (d.rune <= 0x9f) {
      AppendC1(out, d.rune);
    } else {
      out.append(text.substr(i, static_cast<std::size_t>(d.size)));
    }
    i += static_cast<std::size_t>(d.size);
  }
  return out;
}

}  // namespace korvane::term
