#include "internal/scanner/rules/common/emoji.h"

#include <cstdint>
#include <span>

#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

bool InRanges(char32_t r, std::span<const Range> ranges) {
  for (const Range& range : ranges) {
    if (r >= range.first && r <= range.last) return true;
  }
  return false;
}

// Only a few arrows, squares, the star and the circle of Miscellaneous
// Symbols and Arrows are emoji.
bool IsEmojiMiscArrow(char32_t r) {
  static constexpr Range kArrows[] = {
      {0x2B05, 0x2B0D},
      {0x2B1B, 0x2B1C},
      {0x2B50, 0x2B50},
      {0x2B55, 0x2B55},
  };
  return InRanges(r, kArrows);
}

// The emoji of Miscellaneous Symbols; the rest of that block is ordinary
// typography (chess symbols, stars, music signs, ...).
bool IsEmojiMiscSymbol(char32_t r) {
  static constexpr Range kSymbols[] = {
      {0x2600, 0x2604}, {0x260E, 0x260F}, {0x2611, 0x2612}, {0x2614, 0x2615}, {0x2618, 0x2618}, {0x261D, 0x2620},
      {0x2622, 0x2623}, {0x262E, 0x262F}, {0x2639, 0x263B}, {0x2648, 0x2653}, {0x267B, 0x267E}, {0x2692, 0x2699},
      {0x26A0, 0x26A1}, {0x26AA, 0x26AB}, {0x26B0, 0x26B1}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26D1},
      {0x26D4, 0x26D4}, {0x26E9, 0x26EA}, {0x26F0, 0x26F5}, {0x26F7, 0x26FA}, {0x26FD, 0x26FD},
  };
  return InRanges(r, kSymbols);
}

bool IsEmoji(char32_t r) {
  if (r < 0x2600) return false;  // below every emoji range; keeps prose fast
  static constexpr Range kBlocks[] = {
      {0x1F600, 0x1F64F},  // Emoticons
      {0x1F300, 0x1F5FF},  // Miscellaneous Symbols and Pictographs, skin tones included
      {0x1F680, 0x1F6FF},  // Transport and Map Symbols
      {0x1F900, 0x1F9FF},  // Supplemental Symbols and Pictographs
      {0x1FA00, 0x1FAFF},  // Chess Symbols, Symbols and Pictographs Extended-A
      {0x2702, 0x27B0},    // Dingbats, scissors to curly loop
  };
  static constexpr Range kFlagsAndCards[] = {
      {0x1F1E0, 0x1F1FF},  // Regional indicator letters
      {0x1F0A0, 0x1F0FF},  // Playing cards
  };
  return InRanges(r, kBlocks) || IsEmojiMiscArrow(r) || IsEmojiMiscSymbol(r) || InRanges(r, kFlagsAndCards);
}

// Characters that always extend the emoji before them: variation
// selectors, skin-tone modifiers and the keycap mark.
bool IsEmojiModifier(char32_t r) { return r == 0xFE0E || r == 0xFE0F || (r >= 0x1F3FB && r <= 0x1F3FF) || r == 0x20E3; }

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Byte length of the emoji cluster that starts at `pos`: the emoji, its
// modifiers, and every joiner followed by another emoji.
std::size_t EmojiClusterLength(std::string_view text, std::size_t pos) {
  unicode::Decoded first = unicode::DecodeRune(text, pos);
  std::size_t end = pos + static_cast<std::size_t>(first.size);
  if (!IsEmoji(first.rune)) return end - pos;
  while (end < text.size()) {
    unicode::Decoded next = unicode::DecodeRune(text, end);
    if (IsEmojiModifier(next.rune)) {
      end += static_cast<std::size_t>(next.size);
      continue;
    }
    if (next.rune != kZeroWidthJoiner) break;
    std::size_t after = end + static_cast<std::size_t>(next.size);
    unicode::Decoded joined = unicode::DecodeRune(text, after);
    if (joined.size == 0 || !IsEmoji(joined.rune)) break;
    end = after + static_cast<std::size_t>(joined.size);
  }
  return end - pos;
}

}  // namespace

std::string_view Emoji::ID() const { return "emoji"; }
std::string_view Emoji::Name() const { return "Emoji Detection"; }
std::string_view Emoji::Description() const {
  return "Detects emoji characters — AI chatbots sometimes insert emoji into generated text";
}
std::vector<std::string> Emoji::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> Emoji::Scan(const Context&, const textutil::ScanText& scan_text) const {
  const std::string_view text = scan_text;
  const textutil::SpanSet& code = scan_text.code_spans();
  std::vector<scanner::Finding> findings;
  for (std::size_t pos = 0; pos < text.size();) {
    unicode::Decoded d = unicode::DecodeRune(text, pos);
    if (!IsEmoji(d.rune)) {
      pos += static_cast<std::size_t>(d.size);  // an invalid byte is skipped alone
      continue;
    }
    std::size_t length = EmojiClusterLength(text, pos);
    const auto offset = static_cast<std::int64_t>(pos);
    if (!code.Contains(offset)) {
      findings.push_back(
          textutil::NewFinding(scan_text, 120,
                               {.ScannerID = "emoji",
                                .RuleID = "emoji",
                                .Description = "Emoji character found — formal academic text should not contain emoji",
                                .Confidence = scanner::Confidence::kHigh,
                                .TextFragment = std::string(text.substr(pos, length)),
                                .Offset = offset,
                                .Length = static_cast<std::int64_t>(length)}));
    }
    pos += length;
  }
  return findings;
}

}  // namespace korvane::rules::common
