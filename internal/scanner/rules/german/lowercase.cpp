#include "internal/scanner/rules/german/lowercase.h"

#include "internal/platform/unicode/unicode.h"

namespace korvane::rules::german {
namespace {

// Calls `emit(lowered_bytes_added, source_offset)` after appending each
// lower-cased character of `s` to `out`.
template <typename Emit>
void LowerInto(std::string_view s, std::string& out, Emit emit) {
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const unicode::Decoded d = unicode::DecodeRune(s, pos);
    const std::size_t before = out.size();
    if (d.rune == unicode::kReplacement && d.size == 1) {
      out += s[pos];
    } else {
      unicode::AppendRune(out, unicode::ToLower(d.rune));
    }
    emit(out.size() - before, static_cast<std::int64_t>(pos));
    pos += static_cast<std::size_t>(d.size);
  }
}

}  // namespace

Lowered LowerCase(std::string_view s) {
  Lowered out;
  out.source.reserve(s.size());
  LowerInto(s, out.text, [&](std::size_t added, std::int64_t pos) { out.source.insert(out.source.end(), added, pos); });
  return out;
}

std::string ToLower(std::string_view s) {
  std::string out;
  LowerInto(s, out, [](std::size_t, std::int64_t) {});
  return out;
}

}  // namespace korvane::rules::german
