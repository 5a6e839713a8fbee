#include "internal/scanner/textutil/page_markers.h"

#include "internal/platform/regex/regex.h"

namespace korvane::textutil {

const RE2& PageMarkerPattern() {
  static const auto re = regex::MustCompile(R"((?i)\\?<\\?!--\s*page\s+\d+\s*--\\?>)");
  return *re;
}

const RE2& PageNumberPattern() {
  static const auto re = regex::MustCompile(R"((?i)\\?<\\?!--\s*page\s+(\d+)\s*--\\?>)");
  return *re;
}

const RE2& PageMarkerLinePattern() {
  static const auto re = regex::MustCompile(R"((?i)^\s*\\?<\\?!--\s*page\s+\d+\s*--\\?>\s*$)");
  return *re;
}

}  // namespace korvane::textutil
