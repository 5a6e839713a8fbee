#include "internal/scanner/rules/german/lowercase.h"

#include <algorithm>

#include "internal/platform/unicode/unicode.h"

namespace korvane::rules::german {
namespace {

std::size_t AsciiRunEnd(std::string_view s, std::size_t pos) {
  while (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80) ++pos;
  return pos;
}

}  // namespace

Lowered::Lowered(std::string_view source) {
  text_.reserve(source.size());
  for (std::size_t pos = 0; pos < source.size();) {
    // Most of the text is ASCII: copy each run of it at once.
    const std::size_t run_end = AsciiRunEnd(source, pos);
    if (run_end > pos) {
      const std::size_t from = text_.size();
      text_.append(source.substr(pos, run_end - pos));
      for (std::size_t i = from; i < text_.size(); ++i) {
        if (text_[i] >= 'A' && text_[i] <= 'Z') text_[i] = static_cast<char>(text_[i] + ('a' - 'A'));
      }
      pos = run_end;
      continue;
    }
    const unicode::Decoded d = unicode::DecodeRune(source, pos);
    if (d.rune == unicode::kReplacement && d.size == 1) {
      text_ += source[pos];  // an invalid byte stays as it is
    } else {
      unicode::AppendRune(text_, unicode::ToLower(d.rune));
    }
    pos += static_cast<std::size_t>(d.size);
    const auto shift = static_cast<std::int64_t>(pos) - static_cast<std::int64_t>(text_.size());
    const std::int64_t previous = shifts_.empty() ? 0 : shifts_.back().shift;
    if (shift != previous) shifts_.push_back({static_cast<std::int64_t>(text_.size()), shift});
  }
}

std::int64_t Lowered::SourceOffset(std::int64_t offset) const {
  auto after = std::ranges::upper_bound(shifts_, offset, {}, &Shift::from);
  return after == shifts_.begin() ? offset : offset + std::prev(after)->shift;
}

}  // namespace korvane::rules::german
