/*
 * Renders values as text for messages: a printf-style template filler, a quoted-literal escaper, a
 * shortest round-trip float printer and a comma-joined number list. Sprintf walks the template
 * once and takes one argument per verb, in order. It hands each argument to Verb, which picks a
 * rendering from the verb and the argument's alternative. FormatFloat and Quote serve both as
 * verbs and as public calls. Wrong kinds, missing arguments and surplus arguments become inline
 * markers rather than errors.
 */
#include "internal/platform/format/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "internal/platform/unicode/unicode.h"

namespace korvane::format {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Names the variant's alternative by index in Arg's order (int64_t, double, string) for the %!
// markers; index 2 falls to default.
std::string TypeName(const Arg& a) {
  switch (a.index()) {
    case 0:
      return "int64";
    case 1:
      return "float64";
    default:
      return "string";
  }
}

// The %v rendering, also used inside the markers: integers in decimal, doubles in FormatFloat's
// shortest form, strings unchanged.
std::string Plain(const Arg& a) {
  if (const auto* i = std::get_if<std::int64_t>(&a)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&a)) return FormatFloat(*d);
  return std::get<std::string>(a);
}

// Marker for a verb applied to the wrong kind: %d given the string "x" gives %!d(string=x).
std::string Bad(char verb, const Arg& a) { return std::string("%!") + verb + "(" + TypeName(a) + "=" + Plain(a) + ")"; }

// Fixed-point text with `precision` decimals via snprintf. A first try uses a 512-byte stack
// buffer. Because snprintf returns the full length it needs, a longer result (a huge magnitude or
// precision) is formatted again into a string of that length plus the terminator, which is then
// dropped.
std::string Fixed(double v, int precision) {
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, "%.*f", precision, v);
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), "%.*f", precision, v);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// precision is -1 when the template gave none, and only %f reads it, defaulting to 6 digits. The
// argument is consumed whatever the verb, even an unknown one.
std::string Verb(char verb, int precision, const Arg& a) {
  switch (verb) {
    case 'v':
      return Plain(a);
    case 's':
      if (const auto* s = std::get_if<std::string>(&a)) return *s;
      return Bad(verb, a);
    case 'q':
      if (const auto* s = std::get_if<std::string>(&a)) return Quote(*s);
      return Bad(verb, a);
    case 'd':
      if (const auto* i = std::get_if<std::int64_t>(&a)) return std::to_string(*i);
      return Bad(verb, a);
    case 'x':
      if (const auto* i = std::get_if<std::int64_t>(&a)) {
        char buf[32];
        // Base 16 with lower-case digits. A negative value keeps its minus sign, so -255 gives
        // -ff. 32 bytes hold the 16 digits and sign of any int64.
        auto res = std::to_chars(buf, buf + sizeof buf, *i, 16);
        return std::string(buf, res.ptr);
      }
      return Bad(verb, a);
    case 'f':
      if (const auto* d = std::get_if<double>(&a)) return Fixed(*d, precision < 0 ? 6 : precision);
      return Bad(verb, a);
    case 'g':
      if (const auto* d = std::get_if<double>(&a)) return FormatFloat(*d);
      return Bad(verb, a);
    default:
      // An unknown verb such as %z with int64 7 gives %!z(int64=7).
      return std::string("%!") + verb + "(" + TypeName(a) + "=" + Plain(a) + ")";
  }
}

}  // namespace

// `next` counts the arguments consumed. A verb with no argument left prints %!c(MISSING) and
// leaves `next` unchanged, so every verb after the last argument is marked missing. Any arguments
// still left at the end are listed in one EXTRA marker.
std::string Sprintf(std::string_view tmpl, std::span<const Arg> args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A lone '%' at the end of the template has no verb, and nothing after it is read.
    if (i + 1 >= tmpl.size()) {
      out += "%!(NOVERB)";
      break;
    }
    ++i;
    if (tmpl[i] == '%') {
      out += '%';
      continue;
    }
    int precision = -1;
    // Only a precision introduced by '.' is parsed: "%.12f" accumulates 1, then 12, and "%.f"
    // yields precision 0. Flags and widths are not parsed; their first character is taken as the
    // verb.
    if (tmpl[i] == '.') {
      precision = 0;
      ++i;
      while (i < tmpl.size() && tmpl[i] >= '0' && tmpl[i] <= '9') {
        precision = precision * 10 + (tmpl[i] - '0');
        ++i;
      }
      // The template ended inside the precision, as in "%.2".
      if (i >= tmpl.size()) {
        out += "%!(NOVERB)";
        break;
      }
    }
    char verb = tmpl[i];
    if (next >= args.size()) {
      out += std::string("%!") + verb + "(MISSING)";
      continue;
    }
    out += Verb(verb, precision, args[next++]);
  }
  // "%s" with "a" and 2 appends %!(EXTRA int64=2); several extras are separated by ", ".
  if (next < args.size()) {
    out += "%!(EXTRA ";
    for (std::size_t k = next; k < args.size(); ++k) {
      if (k > next) out += ", ";
      out += TypeName(args[k]) + "=" + Plain(args[k]);
    }
    out += ")";
  }
  return out;
}

std::string Sprintf(std::string_view tmpl, std::initializer_list<Arg> args) {
  return Sprintf(tmpl, std::span<const Arg>(args.begin(), args.size()));
}

// Walks `s` one decoded rune at a time. i always advances by the rune's byte size, so escapes are
// chosen per character, not per byte.
std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    unicode::Decoded d = unicode::DecodeRune(s, i);
    // DecodeRune reports a byte that starts no valid sequence as the replacement rune with size 1,
    // and that raw byte is emitted as \xHH. A genuine U+FFFD in the input decodes with size 3 and
    // takes the normal path.
    if (d.rune == unicode::kReplacement && d.size == 1) {
      auto b = static_cast<unsigned char>(s[i]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      ++i;
      continue;
    }
    char32_t r = d.rune;
    switch (r) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      default:
        // Printable runes are copied as their original bytes, so "Grüße" stays as it is.
        if (unicode::IsPrint(r)) {
          out.append(s.substr(i, static_cast<std::size_t>(d.size)));
        } else if (r < 0x80) {
          out += "\\x";
          out += kHex[r >> 4];
          out += kHex[r & 0xF];
        } else {
          bool wide = r > 0xFFFF;
          out += wide ? "\\U" : "\\u";
          for (int shift = wide ? 28 : 12; shift >= 0; shift -= 4) out += kHex[(r >> shift) & 0xF];
        }
    }
    i += static_cast<std::size_t>(d.size);
  }
  out += '"';
  return out;
}

std::string FormatFloat(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  // Shortest round-trip digits, then laid out as %g would with those digits:
  // exponent form when the exponent is below -4 or at least 21.
  char buf[64];
  // With a format but no precision, to_chars gives the shortest digits that round-trip: 62.5
  // becomes "6.25e+01" and 1e21 becomes "1e+21". Only the exponent is read from this form to
  // choose the layout.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  auto e = sci.find('e');
  int exp = std::stoi(sci.substr(e + 1));
  if (exp < -4 || exp >= 21) {
    std::string mant = sci.substr(0, e);
    char sign = exp < 0 ? '-' : '+';
    int mag = exp < 0 ? -exp : exp;
    std::string digits = std::to_string(mag);
    // Exponents get at least two digits, as %g prints them: 0.00001 gives mantissa "1" and
    // exponent -5, hence "1e-05".
    if (digits.size() < 2) digits = "0" + digits;
    return mant + "e" + sign + digits;
  }
  // Exponents from -4 to 20 print in plain notation with the same shortest digits: 62.5 stays
  // "62.5" and 3.0 gives "3".
  res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

// An empty span gives an empty string; order and duplicates are kept.
std::string NumberList(std::span<const std::uint64_t> numbers) {
  std::string list;
  for (const std::uint64_t n : numbers) {
    if (!list.empty()) list += ", ";
    list += std::to_string(n);
  }
  return list;
}

}  // namespace korvane::format
