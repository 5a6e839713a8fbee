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

// "\u" and four digits, or "\U" and eight beyond U+FFFF.
void AppendRune(std::string& out, char32_t r) {
  const int digits = r > 0xffff ? 8 : 4;
  out += digits == 8 ? "\\U" : "\\u";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(r >> shift) & 0xf];
}

// The format characters that terminals draw: the soft hyphen and the signs
// that span the digits after them.
constexpr struct {
  char32_t first, last;
} kDrawnFormats[] = {
    {0x00ad, 0x00ad}, {0x0600, 0x0605}, {0x06dd, 0x06dd},   {0x070f, 0x070f},
    {0x0890, 0x0891}, {0x08e2, 0x08e2}, {0x110bd, 0x110bd}, {0x110cd, 0x110cd},
};

// Whether `r` (beyond the C1 controls) is a format character that shows
// nothing of its own.
bool Hidden(char32_t r) {
  if (!unicode::IsFormat(r)) return false;
  for (const auto& drawn : kDrawnFormats) {
    if (r >= drawn.first && r <= drawn.last) return false;
  }
  return true;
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
    if (!invalid && d.rune > 0x9f && !Hidden(d.rune)) {
      i += static_cast<std::size_t>(d.size);
      continue;
    }
    out.append(text, plain_from, i - plain_from);
    if (invalid || d.rune < 0x80) {
      AppendByte(out, b);
    } else {
      AppendRune(out, d.rune);
    }
    i += static_cast<std::size_t>(d.size);
    plain_from = i;
  }
  out.append(text, plain_from);
  return out;
}

}  // namespace korvane::term
