/*
 * Decodes, encodes and classifies UTF-8 by code point. DecodeRune is the core: it reports every
 * bad byte as U+FFFD of size 1, and ValidUTF8, ToValidUTF8, RuneCount, ToLower and TrimSpace walk
 * strings by its sizes, telling a bad byte from a real U+FFFD by that size. SkipASCII lets the
 * validity scans jump over ASCII runs a word at a time. AppendRune writes U+FFFD for surrogates
 * and values above U+10FFFF, so what it appends always decodes. Category tests, lower-casing and
 * composition defer to utf8proc.
 */
#include "internal/platform/unicode/unicode.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace korvane::unicode {
namespace {

// Continuation bytes have the form 10xxxxxx; any other byte starts a character or is invalid.
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

utf8proc_category_t Category(char32_t r) {
  // Values past U+10FFFF count as unassigned instead of reaching utf8proc, so the category tests
  // return false for them.
  if (r > kMaxRune) return UTF8PROC_CATEGORY_CN;
  return utf8proc_category(static_cast<utf8proc_int32_t>(r));
}

}  // namespace

Decoded DecodeRune(std::string_view s, std::size_t pos) {
  // Size 0 here, unlike size 1 for a bad byte, tells a caller it is at the end.
  if (pos >= s.size()) return {kReplacement, 0};
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
  std::size_t avail = s.size() - pos;
  unsigned char b0 = p[0];
  if (b0 < 0x80) return {b0, 1};
  int need;
  char32_t r;
  char32_t min;
  // Leads 0xC0, 0xC1 and 0xF5 to 0xFF can only start overlong or out-of-range forms, so they fall
  // to the last branch; min is the smallest value each length may encode.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2, r = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3, r = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4, r = b0 & 0x07, min = 0x10000;
  } else {
    return {kReplacement, 1};
  }
  // A truncated sequence consumes only its lead byte, so the bytes after it are examined on their
  // own.
  if (avail < static_cast<std::size_t>(need)) return {kReplacement, 1};
  for (int i = 1; i < need; ++i) {
    // A lead followed by a non-continuation gives one replacement and the next byte is decoded
    // afresh: C3 C3 BC gives U+FFFD, then ü.
    if (!IsContinuation(p[i])) return {kReplacement, 1};
    r = (r << 6) | (p[i] & 0x3F);
  }
  // E0 80 AF decodes to 0x2F, under min 0x800, and ED A0 80 decodes to 0xD800, a surrogate; both
  // give one replacement for the lead byte alone.
  if (r < min || r > kMaxRune || (r >= 0xD800 && r <= 0xDFFF)) return {kReplacement, 1};
  return {r, need};
}

Decoded DecodeLastRune(std::string_view s, std::size_t end) {
  if (end == 0 || end > s.size()) return {kReplacement, 0};
  // A character is at most 4 bytes; try the longest start that decodes to
  // exactly the bytes up to `end`.
  std::size_t lim = end >= 4 ? end - 4 : 0;
  // Walks back over continuation bytes, at most to end - 4, then decodes forward from there; the
  // result counts only when it ends exactly at end.
  for (std::size_t start = end - 1;; --start) {
    if (!IsContinuation(static_cast<unsigned char>(s[start])) || start == lim) {
      Decoded d = DecodeRune(s, start);
      // Otherwise the last byte is a stray one, as in 'a' then BC, and is taken as one replacement
      // so backward walks step one byte.
      if (start + static_cast<std::size_t>(d.size) == end) return d;
      return {kReplacement, 1};
    }
    if (start == 0) break;
  }
  return {kReplacement, 1};
}

int RuneLen(char32_t r) {
  if (r < 0x80) return 1;
  if (r < 0x800) return 2;
  // AppendRune writes surrogates and values past U+10FFFF as U+FFFD, which takes three bytes, so
  // RuneLen reports three for them.
  if (r >= 0xD800 && r <= 0xDFFF) return 3;  // encoded as U+FFFD
  if (r < 0x10000) return 3;
  if (r <= kMaxRune) return 4;
  return 3;
}

void AppendRune(std::string& out, char32_t r) {
  if ((r >= 0xD800 && r <= 0xDFFF) || r > kMaxRune) r = kReplacement;
  if (r < 0x80) {
    out += static_cast<char>(r);
  } else if (r < 0x800) {
    out += static_cast<char>(0xC0 | (r >> 6));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += static_cast<char>(0xE0 | (r >> 12));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (r >> 18));
    out += static_cast<char>(0x80 | ((r >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  }
}

std::string EncodeRune(char32_t r) {
  std::string out;
  AppendRune(out, r);
  return out;
}

std::string FromUTF16(std::span<const std::uint16_t> units) {
  const auto is_high = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto is_low = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t r = units[i];
    if (is_high(r) && i + 1 < units.size() && is_low(units[i + 1])) {
      // D83D DE80 gives 0x10000 + (0x3D << 10) + 0x280 = 0x1F680; ++i consumes the low half so it
      // is not encoded again.
      r = 0x10000 + ((r - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    AppendRune(out, r);  // a lone surrogate becomes U+FFFD
  }
  return out;
}

std::size_t SkipASCII(std::string_view s, std::size_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = from;
  // memcpy reads eight bytes at any alignment; whole words only, after which the byte loop finds
  // the exact position, inside the word that had a high bit or in the tail.
  for (std::uint64_t word; i + sizeof word <= s.size(); i += sizeof word) {
    std::memcpy(&word, s.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

bool ValidUTF8(std::string_view s) {
  // Each step skips ASCII, then decodes one non-ASCII character.
  for (std::size_t i = SkipASCII(s, 0); i < s.size(); i = SkipASCII(s, i)) {
    Decoded d = DecodeRune(s, i);
    // A real U+FFFD decodes with size 3, so size 1 marks a bad byte.
    if (d.rune == kReplacement && d.size == 1) return false;
    i += static_cast<std::size_t>(d.size);
  }
  return true;
}

std::string ToValidUTF8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // Valid stretches go over whole; ASCII needs no decoding.
  std::size_t valid_from = 0;
  for (std::size_t i = SkipASCII(s, 0); i < s.size(); i = SkipASCII(s, i)) {
    Decoded d = DecodeRune(s, i);
    // Flush the valid bytes since the last bad one, write U+FFFD and restart after the bad byte;
    // ED A0 80 thus becomes three replacements, one per byte.
    if (d.rune == kReplacement && d.size == 1) {
      out.append(s.substr(valid_from, i - valid_from));
      AppendRune(out, kReplacement);
      valid_from = i + 1;
    }
    i += static_cast<std::size_t>(d.size);
  }
  // The rest after the last bad byte, or the whole input when there was none.
  out.append(s.substr(valid_from));
  return out;
}

std::size_t RuneCount(std::string_view s) {
  std::size_t n = 0;
  // Each step advances at least one byte, as size is 0 only at the end, which the condition
  // excludes.
  for (std::size_t i = 0; i < s.size(); ++n) i += static_cast<std::size_t>(DecodeRune(s, i).size);
  return n;
}

bool IsLetter(char32_t r) {
  switch (Category(r)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return true;
    default:
      return false;
  }
}

bool IsUpper(char32_t r) { return Category(r) == UTF8PROC_CATEGORY_LU; }
bool IsLower(char32_t r) { return Category(r) == UTF8PROC_CATEGORY_LL; }
bool IsDigit(char32_t r) { return Category(r) == UTF8PROC_CATEGORY_ND; }

bool IsNumber(char32_t r) {
  auto c = Category(r);
  return c == UTF8PROC_CATEGORY_ND || c == UTF8PROC_CATEGORY_NL || c == UTF8PROC_CATEGORY_NO;
}

bool IsMark(char32_t r) {
  auto c = Category(r);
  return c == UTF8PROC_CATEGORY_MN || c == UTF8PROC_CATEGORY_MC || c == UTF8PROC_CATEGORY_ME;
}

bool IsFormat(char32_t r) { return Category(r) == UTF8PROC_CATEGORY_CF; }

bool IsPunct(char32_t r) {
  switch (Category(r)) {
    case UTF8PROC_CATEGORY_PC:
    case UTF8PROC_CATEGORY_PD:
    case UTF8PROC_CATEGORY_PS:
    case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PI:
    case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
      return true;
    default:
      return false;
  }
}

bool IsSymbol(char32_t r) {
  auto c = Category(r);
  return c == UTF8PROC_CATEGORY_SM || c == UTF8PROC_CATEGORY_SC || c == UTF8PROC_CATEGORY_SK ||
         c == UTF8PROC_CATEGORY_SO;
}

// A fixed list with no category lookup; U+200B is absent, so zero-width space is neither space nor
// trimmed.
bool IsSpace(char32_t r) {
  switch (r) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2000:
    case 0x2001:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2007:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return false;
  }
}

bool IsPrint(char32_t r) {
  // U+0020 is the only separator counted; other spaces, controls and format characters are not
  // printable.
  if (r == ' ') return true;
  return IsLetter(r) || IsMark(r) || IsNumber(r) || IsPunct(r) || IsSymbol(r);
}

std::optional<char32_t> Compose(char32_t base, char32_t mark) {
  const std::string pair = EncodeRune(base) + EncodeRune(mark);
  utf8proc_uint8_t* composed = nullptr;
  // utf8proc_map allocates the mapped text into composed and returns its byte length, or a
  // negative error code.
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(pair.data()), static_cast<utf8proc_ssize_t>(pair.size()),
                   &composed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  std::optional<char32_t> one;
  if (n > 0) {
    const std::string_view out(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(n));
    // Only a single-character result counts: ä with U+0308 stays two characters and gives none.
    if (const Decoded d = DecodeRune(out, 0); static_cast<std::size_t>(d.size) == out.size()) one = d.rune;
  }
  // Freed on every path, including when the mapping failed.
  std::free(composed);
  return one;
}

char32_t ToLower(char32_t r) {
  // Values past U+10FFFF come back unchanged instead of reaching utf8proc.
  if (r > kMaxRune) return r;
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(r)));
}

std::string ToLower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    Decoded d = DecodeRune(s, i);
    bool invalid = d.rune == kReplacement && d.size == 1;
    // A bad byte is copied as it is, one per step, instead of becoming U+FFFD.
    if (invalid) {
      out += s[i];
    } else {
      AppendRune(out, ToLower(d.rune));
    }
    i += static_cast<std::size_t>(d.size);
  }
  return out;
}

std::string_view TrimSpace(std::string_view s) {
  std::size_t begin = 0;
  // A bad byte decodes as U+FFFD, which is not space, so trimming stops at it from either side:
  // trailing space after FF goes, FF stays.
  while (begin < s.size()) {
    Decoded d = DecodeRune(s, begin);
    if (!IsSpace(d.rune)) break;
    begin += static_cast<std::size_t>(d.size);
  }
  std::size_t end = s.size();
  while (end > begin) {
    // DecodeLastRune gives size 1 for a stray byte, so end always moves back by at least one byte.
    Decoded d = DecodeLastRune(s, end);
    if (!IsSpace(d.rune)) break;
    end -= static_cast<std::size_t>(d.size);
  }
  return s.substr(begin, end - begin);
}

}  // namespace korvane::unicode
