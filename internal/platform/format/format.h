#ifndef KORVANE_INTERNAL_PLATFORM_FORMAT_FORMAT_H_
#define KORVANE_INTERNAL_PLATFORM_FORMAT_FORMAT_H_

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace korvane::format {

// One argument of a printf-style template: an integer, a floating-point
// number or a string.
using Arg = std::variant<std::int64_t, double, std::string>;

// Fills a template that uses the verbs %s, %d, %v, %q, %f, %.Nf, %g, %x and
// %%. Fixed-point verbs round an exact half to the even neighbour. A verb
// whose argument has the wrong kind, a missing argument and extra arguments
// are shown in place ("%!d(string=x)", "%!s(MISSING)", "%!(EXTRA ...)")
// instead of failing, so a faulty catalogue entry stays visible.
std::string Sprintf(std::string_view tmpl, std::span<const Arg> args);
// The same with the arguments listed at the call: Sprintf("%s: %d", {name, n}).
std::string Sprintf(std::string_view tmpl, std::initializer_list<Arg> args);

// A double-quoted string literal: backslash escapes for quotes, backslashes
// and control characters, \u/\U escapes for other unprintable characters,
// \x escapes for bytes that are not valid UTF-8.
std::string Quote(std::string_view s);

// The shortest text that reads back as `v` ("62.5", "1e+06", "3").
std::string FormatFloat(double v);

// The numbers in their order, joined by ", " ("2, 5, 7"), as a list of
// pages is shown.
std::string NumberList(std::span<const std::uint64_t> numbers);

}  // namespace korvane::format

#endif  // KORVANE_INTERNAL_PLATFORM_FORMAT_FORMAT_H_
