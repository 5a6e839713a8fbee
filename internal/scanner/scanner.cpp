#include "internal/scanner/scanner.h"

#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <utility>

namespace korvane::scanner {

std::string_view String(Confidence c) {
  switch (c) {
    case Confidence::kLow:
      return "low";
    case Confidence::kMedium:
      return "medium";
    case Confidence::kHigh:
      return "high";
  }
  return "unknown";
}

SharedString::SharedString(std::string s) {
  auto whole = std::make_shared<const std::string>(std::move(s));
  size_ = whole->size();
  data_ = std::shared_ptr<const char>(whole, whole->data());
}

SharedString SharedString::Interned(std::string_view s) {
  // Never freed, so that a finding may outlive any other object; the IDs
  // are few.
  static std::mutex& mu = *new std::mutex;
  static auto& texts = *new std::set<std::string, std::less<>>;
  std::lock_guard lock(mu);
  auto it = texts.find(s);
  if (it == texts.end()) it = texts.emplace(s).first;
  // No owner: copies count nothing.
  return {std::shared_ptr<const char>(std::shared_ptr<const char>(), it->data()), it->size()};
}

SharedString SharedString::Substr(std::size_t pos, std::size_t len) const {
  const std::string_view part = view().substr(pos, len);
  return {std::shared_ptr<const char>(data_, part.data()), part.size()};
}

std::ostream& operator<<(std::ostream& os, const SharedString& s) { return os << s.view(); }

}  // namespace korvane::scanner
