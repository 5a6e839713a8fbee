#include "internal/scanner/rules/german/lowercase.h"

#include "internal/platform/unicode/unicode.h"

namespace korvane::rules::german {

Lowered LowerCase(std::string_view s) {
  Lowered out;
  out.text.reserve(s.size());
  out.source.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const unicode::Decoded d = unicode::DecodeRune(s, pos);
    const std::size_t before = out.text.size();
    if (d.rune == unicode::kReplacement && d.size == 1) {
      out.text += s[pos];  // an invalid byte stays as it is
    } else {
      unicode::AppendRune(out.text, unicode::ToLower(d.rune));
    }
    out.source.insert(out.source.end(), out.text.size() - before, static_cast<std::int64_t>(pos));
    pos += static_cast<std::size_t>(d.size);
  }
  return out;
}

}  // namespace korvane::rules::german
