#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::rules::german {

// A text lower-cased as unicode::ToLower does it, that can carry positions
// back: the simple mapping may change a character's byte length ("İ" has
// two bytes, "i" one), which shifts every later position.
class Lowered {
 public:
  explicit Lowered(std::string_view source);

  const std::string& text() const { return text_; }
  // The position in the source of the character that starts at `offset`
  // in text().
  std::int64_t SourceOffset(std::int64_t offset) const;

 private:
  // From `from` on (a position in text_), source positions are larger by
  // `shift`; one entry per character whose length changed.
  struct Shift {
    std::int64_t from;
    std::int64_t shift;
  };
  std::string text_;
  std::vector<Shift> shifts_;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_
