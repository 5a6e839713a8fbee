#ifndef KORVANE_INTERNAL_PLATFORM_REGEX_PATTERN_SET_H_
#define KORVANE_INTERNAL_PLATFORM_REGEX_PATTERN_SET_H_

#include <re2/set.h>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "internal/platform/regex/regex.h"

namespace korvane::regex {

// Tells in one pass over a text which of several patterns match in it, so
// that a rule with many patterns searches the text again only with those
// that hit. Build it once, in a function-local static.
class PatternSet {
 public:
  // Stops the program when a pattern does not compile, as MustCompile does.
  explicit PatternSet(const std::vector<std::string_view>& patterns);

  // One flag per pattern, in the order given: whether it matches somewhere
  // in the text. When the set cannot decide (out of memory), every flag is
  // set, so a caller never misses a match.
  std::vector<bool> Matching(std::string_view text) const;

 private:
  std::size_t size_;
  std::unique_ptr<RE2::Set> set_;
};

// The set of a list of the program's patterns, made on the first call for
// that list and shared by every later one. Patterns live as long as the
// program, and so does the set.
const PatternSet& SetOf(std::span<const Pattern> patterns);

}  // namespace korvane::regex

#endif  // KORVANE_INTERNAL_PLATFORM_REGEX_PATTERN_SET_H_
