#ifndef KORVANE_INTERNAL_PLATFORM_REGEX_REGEX_H_
#define KORVANE_INTERNAL_PLATFORM_REGEX_REGEX_H_

#include <re2/re2.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace korvane::regex {

// A byte range [start, end) in the searched text; {-1, -1} for a group
// that took no part in the match.
struct Group {
  std::int64_t start = -1;
  std::int64_t end = -1;
  bool matched() const { return start >= 0; }
};

// One match: groups[0] is the whole match, groups[i] capture group i.
struct Match {
  std::vector<Group> groups;
  std::int64_t start() const { return groups[0].start; }
  std::int64_t end() const { return groups[0].end; }
  std::string_view Text(std::string_view text, std::size_t group = 0) const;
};

// Compiles a pattern in RE2 syntax. A pattern that does not compile is a
// programming error: it stops the program with the pattern and the reason,
// so a broken rule table can never reach a scan.
std::unique_ptr<const RE2> MustCompile(std::string_view pattern);

// A built-in pattern, compiled when it is first used, safely from any
// thread, and kept for the rest of the run: a run compiles only the patterns
// of the scanners it runs. Give every Pattern static storage duration
// (namespace scope). Each joins the list of the program's patterns that
// CompileAll compiles, so a test finds a pattern that does not compile just
// as the first run to use it would (MustCompile stops the program).
class Pattern {
 public:
  // From a string literal, so that tables of patterns read as data.
  Pattern(const char* source);  // NOLINT(google-explicit-constructor)
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  const RE2& operator*() const;
  const RE2* operator->() const { return &**this; }
  std::string_view source() const { return source_; }

  // Compiles every Pattern of the program; gives their number.
  static std::size_t CompileAll();

 private:
  std::string_view source_;
  mutable std::mutex mu_;  // held while the pattern compiles
  // Never freed: patterns serve until the process ends.
  mutable std::atomic<const RE2*> compiled_{nullptr};
  const Pattern* next_ = nullptr;  // in the list of all patterns
};

// Compiles each of `patterns` now, as its first use would.
void Compile(std::initializer_list<const Pattern*> patterns);

// Runs `compile`, which compiles patterns (Pattern, PatternSet, SetOf,
// MustCompile), ahead of their first use: on a thread of its own while the
// text to search is still being read. A pattern that does not compile stops
// nothing here; it stays as it was, and the use that needs it stops the
// program as it would have. Gives whether every pattern compiled.
bool CompileAhead(const std::function<void()>& compile);

// The leftmost-first match at or after `from`, with `text` as context for
// anchors and word boundaries.
std::optional<Match> Find(const RE2& re, std::string_view text, std::size_t from = 0);

// All successive non-overlapping matches in text order. After an empty
// match the search moves on by one character, and an empty match right
// where the previous match ended is not reported.
std::vector<Match> FindAll(const RE2& re, std::string_view text);

// Whether the pattern matches anywhere in the text.
bool Contains(const RE2& re, std::string_view text);

}  // namespace korvane::regex

#endif  // KORVANE_INTERNAL_PLATFORM_REGEX_REGEX_H_
