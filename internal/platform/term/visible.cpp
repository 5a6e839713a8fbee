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
  // Printable stretches go over whole; only what must be shown otherwise
  // is looked at one by one.
  std::size_t plain_from = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7f) {
      ++i;
      continue;
    }
    const unicode::Decoded d = b < 0x80 ? unicode::Decoded{b, 1} : unicode::DecodeRune(text, i);
    const bool invalid = d.rune == unicode::kReplacement && d.size == 1 && b >= 0x80;
    if (!invalid && d.rune > 0x9f) {
      i += static_cast<std::size_t>(d.size);
      continue;
    }
    out.append(text, plain_from, i - plain_from);
    if (invalid || d.rune < 0x80) {
      AppendByte(out, b);
    } else {
      AppendC1(out, d.rune);
    }
    i += static_cast<std::size_t>(d.size);
    plain_from = i;
  }
  out.append(text, plain_from);
  return out;
}

}  // namespace korvane::term
