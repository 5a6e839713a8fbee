#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::rules::german {

// A text lower-cased as unicode::ToLower does it, that can carry positions
// back: the simple mapping may change a character's byte length ("İ" has
// two bytes, "i" one), which shifts every later position. Lower-casing keeps
// every character's category, so words count the same before and after.
class Lowered {
 public:
  // Takes the text over, to lower-case it in place where it can.
  explicit Lowered(std::string text);

  const std::string& text() const { return text_; }
  // The position in the source of the character that starts at `offset`
  // in text().
  std::int64_t SourceOffset(std::int64_t offset) const;

 private:
  // From `from` on (a position in text_), source positions are larger by
  // `shift`; one entry per character whose length changed.
  // Lower-cases text_ from `from` on, where lengths start to change.
  void LowerShifting(std::size_t from);

  struct Shift {
    std::int64_t from;
    std::int64_t shift;
  };
  std::string text_;
  std::vector<Shift> shifts_;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_
