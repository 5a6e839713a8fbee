/*
 * Compiles a list of patterns into one RE2::Set and reports, for each pattern, whether it matches
 * a text. SetOf keeps one set per list in a map that lives for the whole process and is guarded by
 * a mutex. A pattern that fails to compile goes through Invalid, which stops the program, or under
 * CompileAhead throws out of the constructor and leaves the set unmade.
 */
#include "internal/platform/regex/pattern_set.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "internal/platform/regex/invalid.h"

namespace korvane::regex {
namespace {

constexpr std::string_view kInvalid = "invalid built-in pattern set";

}  // namespace

PatternSet::PatternSet(const std::vector<std::string_view>& patterns) : size_(patterns.size()) {
  RE2::Options options;
  options.set_log_errors(false);
  set_ = std::make_unique<RE2::Set>(options, RE2::UNANCHORED);
  for (std::string_view pattern : patterns) {
    std::string error;
    // Add gives each pattern the next index from 0, so the indexes in hits line up with the order
    // of `patterns`.
    if (set_->Add(re2::StringPiece(pattern.data(), pattern.size()), &error) < 0) Invalid(kInvalid, pattern, error);
  }
  if (!set_->Compile()) Invalid(kInvalid, "(all)", "out of memory");
}

std::vector<bool> PatternSet::Matching(std::string_view text) const {
  std::vector<bool> matching(size_, false);
  std::vector<int> hits;
  RE2::Set::ErrorInfo error{};
  if (!set_->Match(re2::StringPiece(text.data(), text.size()), &hits, &error)) {
    // Match gives false both when nothing matches and when it fails; only a failure sets every
    // flag.
    if (error.kind != RE2::Set::kNoError) matching.assign(size_, true);
    return matching;
  }
  for (int i : hits) matching[static_cast<std::size_t>(i)] = true;
  return matching;
}

const PatternSet& SetOf(std::span<const Pattern> patterns) {
  using Key = std::pair<const Pattern*, std::size_t>;
  static std::mutex mu;
  static auto* const sets = new std::map<Key, std::unique_ptr<const PatternSet>>;
  // The same array with a shorter length, such as its first two patterns, is a different key and
  // gets its own set.
  const Key key{patterns.data(), patterns.size()};
  {
    std::lock_guard lock(mu);
    if (auto it = sets->find(key); it != sets->end()) return *it->second;
  }
  // Compiled outside the lock, so that rules asking for other sets meanwhile
  // need not wait; of two made at once, the first stored serves.
  std::vector<std::string_view> sources;
  sources.reserve(patterns.size());
  for (const Pattern& p : patterns) sources.push_back(p.source());
  auto made = std::make_unique<const PatternSet>(sources);
  std::lock_guard lock(mu);
  return *sets->try_emplace(key, std::move(made)).first->second;
}

}  // namespace korvane::regex
