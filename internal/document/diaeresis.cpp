// Umlauts that a text layer gives as a letter and a separate diaeresis.
// LaTeX's old default font encoding sets every umlaut as an accent over a
// letter, and PDF readers hand that out as the letter followed by U+0308;
// other producers leave a spacing "¨" beside the letter. Both are composed
// back into the one character the page shows. A diaeresis beside no letter
// is a symbol of the text ("the sign ¨"), not damage.

#include <algorithm>
#include <array>

#include "internal/document/internal.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::document {
namespace {

constexpr char32_t kCombining = 0x0308;
// TeX sets "\"\i" as the dotless i under the accent.
constexpr char32_t kDotlessI = 0x0131;

// The letters that a spacing diaeresis is joined with: the umlauts and the
// trema of the languages that write one. A lone "¨" beside another letter
// is no trace of an accent that could be guessed back.
constexpr std::array<char32_t, 13> kTremaBases = {U'a', U'e', U'i', U'o', U'u', U'y',     U'A',
                                                  U'E', U'I', U'O', U'U', U'Y', kDotlessI};

constexpr std::string_view kCombiningUtf8 = "\u0308";
constexpr std::string_view kSpacingUtf8 = "\u00A8";

// The position of the next diaeresis at or after `from`, or npos. Both
// take two bytes; one pass looks for the first bytes of both, so that a
// text with many of one and none of the other is not searched to its end
// for each.
std::size_t NextDiaeresis(std::string_view text, std::size_t from) {
  const char leads[] = {kCombiningUtf8[0], kSpacingUtf8[0]};
  for (std::size_t at = text.find_first_of(std::string_view(leads, 2), from); at != std::string_view::npos;
       at = text.find_first_of(std::string_view(leads, 2), at + 1)) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(kCombiningUtf8) || rest.starts_with(kSpacingUtf8)) return at;
  }
  return std::string_view::npos;
}

// The letter with a diaeresis that `base` and U+0308 make, if any.
std::optional<char32_t> WithDiaeresis(char32_t base) {
  return unicode::Compose(base == kDotlessI ? U'i' : base, kCombining);
}

std::optional<char32_t> WithTrema(char32_t base) {
  if (std::find(kTremaBases.begin(), kTremaBases.end(), base) == kTremaBases.end()) return std::nullopt;
  return WithDiaeresis(base);
}

// The character before `end` in `s`, or U+0000 when there is none.
char32_t Before(std::string_view s, std::size_t end) { return end == 0 ? 0 : unicode::DecodeLastRune(s, end).rune; }
char32_t At(std::string_view s, std::size_t pos) { return pos < s.size() ? unicode::DecodeRune(s, pos).rune : 0; }

// Replaces the character that ends `out` by `r`.
void ReplaceLast(std::string& out, char32_t r) {
  out.resize(out.size() - static_cast<std::size_t>(unicode::DecodeLastRune(out, out.size()).size));
  unicode::AppendRune(out, r);
}

}  // namespace

bool HoldsDiaeresis(std::string_view text) { return NextDiaeresis(text, 0) != std::string_view::npos; }

ComposedDiaereses ComposeDiaereses(std::string_view text) {
  ComposedDiaereses composed;
  std::string& out = composed.text;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t at = NextDiaeresis(text, 0); at != std::string_view::npos; at = NextDiaeresis(text, pos)) {
    out.append(text, pos, at - pos);
    pos = at + kCombiningUtf8.size();
    const char32_t before = Before(out, out.size());
    if (text.substr(at).starts_with(kCombiningUtf8)) {
      if (auto letter = WithDiaeresis(before)) {
        ReplaceLast(out, *letter);
        ++composed.combining;
        continue;
      }
    } else {
      // TeX draws the accent first, so the letter after it is its own.
      const unicode::Decoded next = unicode::DecodeRune(text, pos);
      if (auto letter = WithTrema(next.rune)) {
        unicode::AppendRune(out, *letter);
        ++composed.spacing;
        pos += static_cast<std::size_t>(next.size);
        continue;
      }
      if (auto letter = WithTrema(before)) {
        ReplaceLast(out, *letter);
        ++composed.spacing;
        continue;
      }
    }
    out.append(text, at, pos - at);
  }
  out.append(text, pos);
  return composed;
}

bool textLayerIsBroken(std::string_view text) {
  for (std::size_t at = NextDiaeresis(text, 0); at != std::string_view::npos;
       at = NextDiaeresis(text, at + kSpacingUtf8.size())) {
    const bool combining = text.substr(at).starts_with(kCombiningUtf8);
    const char32_t before = Before(text, at);
    const bool after_letter = unicode::IsLetter(before);
    const bool before_letter = unicode::IsLetter(At(text, at + kSpacingUtf8.size()));
    // A combining diaeresis after a letter or another mark belongs to
    // that letter, precomposed form or not.
    const bool attached = combining && (after_letter || unicode::IsMark(before));
    if (!attached && (before_letter || (!combining && after_letter))) return true;
  }
  return false;
}

}  // namespace korvane::document
