/*
 * Names each Confidence and builds SharedString's pointers: one owning a whole string, one owning
 * nothing for static text, or one sharing a whole's owner while pointing into it.
 */
#include "internal/scanner/scanner.h"

#include <ostream>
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
  // Aliasing constructor: this shares ownership of the whole string but points at its bytes.
  data_ = std::shared_ptr<const char>(whole, whole->data());
}

SharedString SharedString::Static(StaticText s) {
  // With an empty owner there is no control block, so copies count nothing.
  return {std::shared_ptr<const char>(std::shared_ptr<const char>(), s.view().data()), s.size()};
}

SharedString SharedString::Substr(std::size_t pos, std::size_t len) const {
  const std::string_view part = view().substr(pos, len);
  return {std::shared_ptr<const char>(data_, part.data()), part.size()};
}

std::ostream& operator<<(std::ostream& os, const SharedString& s) { return os << s.view(); }

}  // namespace korvane::scanner
