#ifndef KORVANE_PKG_UPDATE_JSON_CODEC_H_
#define KORVANE_PKG_UPDATE_JSON_CODEC_H_

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "internal/platform/errors/errors.h"
#include "pkg/update/timestamp.h"

// Reading and writing the package's JSON records the way their other
// readers and writers expect: member names matched without regard to
// letter case, null or missing members leaving a field empty, unknown
// members ignored, a value of the wrong kind an error.
namespace korvane::update::json {

using Json = nlohmann::ordered_json;

// One JSON value; bytes that are not valid UTF-8 read as U+FFFD.
StatusOr<Json> Parse(std::string_view bytes);

struct Field {
  std::string_view name;
  std::function<Status(const Json&)> decode;  // never called for null
};
// Decodes the members of an object (or null, which sets nothing) into the
// fields; the last member that matches a field wins. `type` names the
// record in errors.
Status DecodeObject(const Json& value, std::string_view type, std::initializer_list<Field> fields);

Status DecodeString(const Json& value, std::string& out);
Status DecodeTime(const Json& value, Timestamp& out);

// An object in member order, indented by two spaces, without a final line
// feed; "<", ">", "&", U+2028 and U+2029 in texts as \u escapes.
std::string DumpIndented(const Json& object);
// A text as a JSON string value (invalid UTF-8 replaced by U+FFFD).
Json Text(std::string_view s);

}  // namespace korvane::update::json

#endif  // KORVANE_PKG_UPDATE_JSON_CODEC_H_
