/*
 * Implements the JSON helpers. Parse replaces invalid UTF-8 before parsing and turns the library's
 * exceptions into failures. DecodeObject passes each non-null member to the first field whose name
 * matches it without regard to case. The decoders report a value of the wrong kind in one wording,
 * built by Mismatch from KindName. DumpIndented escapes a few characters in text the library has
 * already produced.
 */
#include "pkg/update/json_codec.h"

#include <algorithm>
#include <cctype>

#include "internal/platform/unicode/unicode.h"

namespace korvane::update::json {
namespace {

// Compares byte by byte after std::tolower; texts of different lengths are never equal.
bool EqualFold(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Null and any other kind without a case here are named "value".
std::string KindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "number";
    case Json::value_t::string:
      return "string";
    case Json::value_t::array:
      return "array";
    case Json::value_t::object:
      return "object";
    default:
      return "value";
  }
}

Error Mismatch(const Json& value, std::string_view where, std::string_view want) {
  return Error("json: cannot unmarshal " + KindName(value) + " into " + std::string(where) + " of type " +
               std::string(want));
}

}  // namespace

StatusOr<Json> Parse(std::string_view bytes) {
  try {
    return Json::parse(unicode::ToValidUTF8(bytes));
  } catch (const Json::exception& e) {
    return Fail(std::string(e.what()));
  }
}

Status DecodeObject(const Json& value, std::string_view type, std::initializer_list<Field> fields) {
  // A null record sets nothing and is no error.
  if (value.is_null()) return {};
  if (!value.is_object()) return Fail(Mismatch(value, "value", type));
  for (const auto& [key, member] : value.items()) {
    // Null members are skipped, so their fields keep whatever they held.
    if (member.is_null()) continue;
    for (const Field& field : fields) {
      // "URL", "Url" and "url" all match the field "url". Members are visited in document order,
      // so a later duplicate overwrites an earlier one.
      if (!EqualFold(key, field.name)) continue;
      if (auto ok = field.decode(member); !ok) {
        return Fail(
            Error("json: field " + std::string(type) + "." + std::string(field.name) + ": " + ok.error().message()));
      }
      // Each member feeds at most one field.
      break;
    }
  }
  return {};
}

Status DecodeString(const Json& value, std::string& out) {
  if (!value.is_string()) return Fail(Mismatch(value, "value", "string"));
  out = value.get<std::string>();
  return {};
}

Status DecodeTime(const Json& value, Timestamp& out) {
  if (!value.is_string()) return Fail(Mismatch(value, "value", "time"));
  auto parsed = Timestamp::ParseRFC3339(value.get_ref<const std::string&>());
  if (!parsed) return Fail("parsing time " + value.dump() + " as RFC 3339");
  out = *parsed;
  return {};
}

std::string DumpIndented(const Json& object) {
  // ensure_ascii is false, so U+2028 and U+2029 stay as raw three-byte UTF-8 sequences, which the
  // loop matches; invalid bytes are replaced, not thrown.
  std::string dumped = object.dump(2, ' ', false, Json::error_handler_t::replace);
  // The characters below appear only inside strings here, so escaping them
  // in the finished text is the same as escaping them in every string.
  std::string out;
  out.reserve(dumped.size());
  for (size_t i = 0; i < dumped.size(); ++i) {
    char c = dumped[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (dumped.compare(i, 3, "\u2028") == 0) {
      out += "\\u2028";
      // Skips the two remaining bytes of the three-byte sequence.
      i += 2;
    } else if (dumped.compare(i, 3, "\u2029") == 0) {
      out += "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

Json Text(std::string_view s) { return Json(unicode::ToValidUTF8(s)); }

}  // namespace korvane::update::json
