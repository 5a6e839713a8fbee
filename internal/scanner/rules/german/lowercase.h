#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::rules::german {

// A text lower-cased as unicode::ToLower does it, remembering positions:
// since the simple mapping may change a character's byte length ("İ" has
// two bytes, "i" one), `source` gives for every byte of `text` where its
// character starts in the original.
struct Lowered {
  std::string text;
  std::vector<std::int64_t> source;
};

Lowered LowerCase(std::string_view s);

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_LOWERCASE_H_
