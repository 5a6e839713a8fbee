#ifndef KORVANE_INTERNAL_PLATFORM_REGEX_INVALID_H_
#define KORVANE_INTERNAL_PLATFORM_REGEX_INVALID_H_

#include <string>
#include <string_view>

namespace korvane::regex {

// A built-in pattern that does not compile is a programming error: stops
// the program with "korvane: <what> <pattern>: <why>". Under CompileAhead
// it unwinds the compilation instead, so that the pattern's use stops the
// program where it would have.
[[noreturn]] void Invalid(std::string_view what, std::string_view pattern, const std::string& why);

}  // namespace korvane::regex

#endif  // KORVANE_INTERNAL_PLATFORM_REGEX_INVALID_H_
