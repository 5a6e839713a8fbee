#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_UMLAUT_WORDS_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_UMLAUT_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvane::rules::german {

// The hash of a word as the word sets use it: 64-bit FNV-1a over the bytes
// from the last to the first. Adding the byte before a word's first gives
// the hash of the longer word, so one pass yields the hashes of all of a
// word's endings. tools/gen_umlaut_words.py computes the same.
inline constexpr std::uint64_t kWordHashBasis = 0xCBF29CE484222325u;
constexpr std::uint64_t WordHashStep(std::uint64_t hash, char byte_before) {
  return (hash ^ static_cast<unsigned char>(byte_before)) * 0x100000001B3u;
}

// A fixed set of words laid out at build time by tools/gen_umlaut_words.py:
// the sorted words as one text with their start offsets, and a perfect hash
// over them (a seed per bucket, a word index per slot), so a lookup costs
// one hash and one comparison and nothing is built when the program starts.
class WordSet {
 public:
  static constexpr std::uint32_t kEmptySlot = 0xFFFFFFFF;

  constexpr WordSet(std::string_view text, std::span<const std::uint32_t> starts, std::span<const std::uint16_t> seeds,
                    std::span<const std::uint32_t> slots)
      : text_(text), starts_(starts), seeds_(seeds), slots_(slots) {}

  std::size_t size() const { return starts_.size() - 1; }
  // The i-th word in sorted order.
  std::string_view operator[](std::size_t i) const { return text_.substr(starts_[i], starts_[i + 1] - starts_[i]); }

  bool contains(std::string_view word) const;
  // Whether `word`, whose WordHash is `hash`, is in the set.
  bool Contains(std::uint64_t hash, std::string_view word) const;

 private:
  std::string_view text_;
  std::span<const std::uint32_t> starts_;
  std::span<const std::uint16_t> seeds_;
  std::span<const std::uint32_t> slots_;
};

// The hash of the whole word.
std::uint64_t WordHash(std::string_view word);

// German words as an ASCII writer spells them (lower case, each umlaut as
// its digraph, ß as "ss"), one set per digraph; a word with several
// umlauts is in each set concerned. Constant data, read-only.
const WordSet& AeWords();
const WordSet& OeWords();
const WordSet& UeWords();

// Whether the word, lower-cased, or one of its endings of at least three
// bytes that starts at byte 3 or later, is in the set; so compounds such as
// "Verkehrsaenderung" are known through their last part.
bool IsUmlautWord(std::string_view word, const WordSet& words);

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_UMLAUT_WORDS_H_
