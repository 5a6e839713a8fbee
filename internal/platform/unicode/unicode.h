#ifndef KORVANE_INTERNAL_PLATFORM_UNICODE_UNICODE_H_
#define KORVANE_INTERNAL_PLATFORM_UNICODE_UNICODE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane::unicode {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr char32_t kMaxRune = 0x10FFFF;

// One decoded character and the number of bytes it took.
struct Decoded {
  char32_t rune;
  int size;
};

// Decodes the character that starts at `pos`. An invalid or truncated
// sequence (overlong forms and encoded surrogates included) reads as
// U+FFFD of size 1, so every bad byte becomes one replacement character.
// At or past the end it gives {U+FFFD, 0}.
Decoded DecodeRune(std::string_view s, std::size_t pos);
// Decodes the character that ends just before `end`, by the same rules.
Decoded DecodeLastRune(std::string_view s, std::size_t end);

// Byte length of the UTF-8 encoding of `r` (U+FFFD's for invalid values).
int RuneLen(char32_t r);
void AppendRune(std::string& out, char32_t r);
std::string EncodeRune(char32_t r);

// The first position at or after `from` that holds a byte outside ASCII,
// or the size of `s`. Eight bytes at a time: most text is ASCII.
std::size_t SkipASCII(std::string_view s, std::size_t from);

bool ValidUTF8(std::string_view s);
// `s` with every invalid byte replaced by U+FFFD.
std::string ToValidUTF8(std::string_view s);
// UTF-16 code units as UTF-8; a surrogate without its partner becomes
// U+FFFD.
std::string FromUTF16(std::span<const std::uint16_t> units);
// Number of characters, each invalid byte counting as one.
std::size_t RuneCount(std::string_view s);

// Unicode general categories.
bool IsLetter(char32_t r);  // L
bool IsUpper(char32_t r);   // Lu
bool IsLower(char32_t r);   // Ll
bool IsDigit(char32_t r);   // Nd
bool IsNumber(char32_t r);  // N
bool IsMark(char32_t r);    // M
bool IsPunct(char32_t r);   // P
bool IsSymbol(char32_t r);  // S
bool IsFormat(char32_t r);  // Cf
// The White_Space property (25 code points).
bool IsSpace(char32_t r);
// Letters, marks, numbers, punctuation, symbols and U+0020.
bool IsPrint(char32_t r);

// The one character that `base` followed by the combining `mark` is
// canonically equivalent to ("a" and U+0308 give "ä"), if there is one.
std::optional<char32_t> Compose(char32_t base, char32_t mark);

// Simple (one-to-one) lower-case mapping.
char32_t ToLower(char32_t r);

// `s` with every character lower-cased by the simple mapping; invalid bytes
// are kept as they are.
std::string ToLower(std::string_view s);
// `s` without White_Space characters at either end.
std::string_view TrimSpace(std::string_view s);

}  // namespace korvane::unicode

#endif  // KORVANE_INTERNAL_PLATFORM_UNICODE_UNICODE_H_
