/*
 * Lower-cases UTF-8 text character by character and records where byte positions shift, so that
 * positions found in the result can be mapped back. The constructor edits in place until it meets
 * the first character whose lower-case form has a different byte length. LowerShifting rebuilds
 * the text from there and adds a Shift entry each time the gap between source and result positions
 * changes. SourceOffset finds that gap by binary search.
 */
#include "internal/scanner/rules/german/lowercase.h"

#include <algorithm>

#include "internal/platform/unicode/unicode.h"

namespace korvane::rules::german {
namespace {

// A replacement rune that is one byte long marks a byte that did not decode, and such a byte is
// left unchanged.
bool Invalid(const unicode::Decoded& d) { return d.rune == unicode::kReplacement && d.size == 1; }

}  // namespace

Lowered::Lowered(std::string text) : text_(std::move(text)) {
  // In place for as long as no character changes its byte length, which
  // covers ASCII and every German letter.
  std::size_t pos = 0;
  while (pos < text_.size()) {
    const char c = text_[pos];
    if (static_cast<unsigned char>(c) < 0x80) {
      if (c >= 'A' && c <= 'Z') text_[pos] = static_cast<char>(c + ('a' - 'A'));
      ++pos;
      continue;
    }
    const unicode::Decoded d = unicode::DecodeRune(text_, pos);
    const char32_t lower = Invalid(d) ? d.rune : unicode::ToLower(d.rune);
    if (lower != d.rune) {
      const std::string encoded = unicode::EncodeRune(lower);
      // pos stays on this character, so LowerShifting begins with it and no part of it has been
      // overwritten yet.
      if (encoded.size() != static_cast<std::size_t>(d.size)) break;
      text_.replace(pos, encoded.size(), encoded);
    }
    pos += static_cast<std::size_t>(d.size);
  }
  if (pos < text_.size()) LowerShifting(pos);
}

void Lowered::LowerShifting(std::size_t from) {
  const std::string rest = text_.substr(from);
  text_.resize(from);
  for (std::size_t i = 0; i < rest.size();) {
    const unicode::Decoded d = unicode::DecodeRune(rest, i);
    if (Invalid(d)) {
      text_ += rest[i];  // an invalid byte stays as it is
    } else {
      unicode::AppendRune(text_, unicode::ToLower(d.rune));
    }
    i += static_cast<std::size_t>(d.size);
    // The source end minus the result end. Example: "İ" (two bytes) at source 0 becomes "i", so i
    // is 2, text_ has 1 byte and shift is 1. The entry {1, 1} then makes SourceOffset(1) return 2.
    // SourceOffset(0) finds no entry starting at or below 0 and returns 0.
    const auto shift = static_cast<std::int64_t>(from + i) - static_cast<std::int64_t>(text_.size());
    if (shift != (shifts_.empty() ? 0 : shifts_.back().shift)) {
      shifts_.push_back({static_cast<std::int64_t>(text_.size()), shift});
    }
  }
}

std::int64_t Lowered::SourceOffset(std::int64_t offset) const {
  auto after = std::ranges::upper_bound(shifts_, offset, {}, &Shift::from);
  return after == shifts_.begin() ? offset : offset + std::prev(after)->shift;
}

}  // namespace korvane::rules::german
