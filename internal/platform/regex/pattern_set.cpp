#include "internal/platform/regex/pattern_set.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvane::regex {
namespace {

[[noreturn]] void Abort(std::string_view pattern, const std::string& why) {
  std::fprintf(stderr, "korvane: invalid built-in pattern set %.*s: %s\n", static_cast<int>(pattern.size()),
               pattern.data(), why.c_str());
  std::abort();
}

}  // namespace

PatternSet::PatternSet(const std::vector<std::string_view>& patterns) : size_(patterns.size()) {
  RE2::Options options;
  options.set_log_errors(false);
  set_ = std::make_unique<RE2::Set>(options, RE2::UNANCHORED);
  for (std::string_view pattern : patterns) {
    std::string error;
    if (set_->Add(re2::StringPiece(pattern.data(), pattern.size()), &error) < 0) Abort(pattern, error);
  }
  if (!set_->Compile()) Abort("(all)", "out of memory");
}

std::vector<bool> PatternSet::Matching(std::string_view text) const {
  std::vector<bool> matching(size_, false);
  std::vector<int> hits;
  RE2::Set::ErrorInfo error{};
  if (!set_->Match(re2::StringPiece(text.data(), text.size()), &hits, &error)) {
    if (error.kind != RE2::Set::kNoError) matching.assign(size_, true);
    return matching;
  }
  for (int i : hits) matching[static_cast<std::size_t>(i)] = true;
  return matching;
}

}  // namespace korvane::regex
