#include "internal/document/extract/cleaning.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace korvane::extract {
namespace {

// U+FB00 to U+FB06 are EF AC 80 to EF AC 86 in UTF-8; each is spelled out
// by its compatibility decomposition (ﬅ, long s and t, as "st" like ﬆ),
// never longer than its three bytes.
constexpr std::string_view kLigatureLead = "\xEF\xAC";
constexpr unsigned char kFirstLigature = 0x80;
constexpr std::array<std::string_view, 7> kLigatureLetters = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};

}  // namespace

// In place: the text only shrinks, and what stands between ligatures moves
// whole.
void SpellOutLigatures(std::string& text) {
  std::size_t out = 0;
  std::size_t from = 0;
  for (std::size_t at = text.find(kLigatureLead); at != std::string::npos && at + 2 < text.size();
       at = text.find(kLigatureLead, at + 1)) {
    const auto last = static_cast<unsigned char>(text[at + 2]);
    if (last < kFirstLigature || last >= kFirstLigature + kLigatureLetters.size()) continue;
    if (out != from) std::char_traits<char>::move(text.data() + out, text.data() + from, at - from);
    out += at - from;
    const std::string_view letters = kLigatureLetters[last - kFirstLigature];
    letters.copy(text.data() + out, letters.size());
    out += letters.size();
    from = at + 3;
  }
  if (out == from) return;
  std::char_traits<char>::move(text.data() + out, text.data() + from, text.size() - from);
  text.resize(out + text.size() - from);
}

// In place: the text only shrinks, and lines move whole.
void Tidy(std::string& text) {
  std::size_t out = 0;
  const auto drop_blanks = [&] {
    while (out > 0 && (text[out - 1] == ' ' || text[out - 1] == '\t')) --out;
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = std::min(text.find('\n', i), text.size());
    if (out != i) std::char_traits<char>::move(text.data() + out, text.data() + i, end - i);
    out += end - i;
    i = end;
    if (i == text.size()) break;
    drop_blanks();
    if (out < 2 || text[out - 1] != '\n' || text[out - 2] != '\n') text[out++] = '\n';
    ++i;
  }
  drop_blanks();
  text.resize(out);
}

}  // namespace korvane::extract
