/*
 * Compares release versions of the form vMAJOR.MINOR.PATCH with an optional suffix.
 * CompareVersions adds a missing v and cuts each version into core and suffix with BaseVersion and
 * versionSuffix. It checks both cores with IsValidVersion and only then orders them numerically
 * through splitVersion. The suffix decides only when the cores are equal.
 */
#include "pkg/update/version.h"

#include "pkg/update/errors.h"
#include "pkg/update/internal.h"

namespace korvane::update {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithPrefix(std::string_view v) {
  // Adds v only when it is missing: "0.4.4" becomes "v0.4.4".
  std::string prefixed = v.starts_with('v') ? "" : "v";
  prefixed += v;
  return prefixed;
}

}  // namespace

bool IsValidVersion(std::string_view v) {
  if (!v.starts_with('v')) return false;
  v.remove_prefix(1);
  int parts = 0;
  for (;;) {
    size_t dot = v.find('.');
    std::string_view part = v.substr(0, dot);
    // Empty groups fail: "v1..3", a trailing dot and a bare "v".
    if (part.empty()) return false;
    for (char c : part) {
      if (!IsDigit(c)) return false;
    }
    ++parts;
    if (dot == std::string_view::npos) break;
    v.remove_prefix(dot + 1);
  }
  return parts == 3;
}

std::string BaseVersion(std::string_view v) {
  if (!v.starts_with('v')) return std::string(v);
  size_t end = 1;
  while (end < v.size() && (IsDigit(v[end]) || v[end] == '.')) ++end;
  return std::string(v.substr(0, end));
}

std::string versionSuffix(std::string_view v) {
  if (!v.starts_with('v')) return "";
  return std::string(v.substr(BaseVersion(v).size()));
}

VersionNumbers splitVersion(std::string_view v) {
  // Drops the leading v without checking it or the digits; CompareVersions passes only cores
  // IsValidVersion accepted. Leading zeros vanish: "010" reads as 10.
  v.remove_prefix(1);
  std::int64_t groups[3] = {0, 0, 0};
  for (std::int64_t& group : groups) {
    size_t dot = v.find('.');
    for (char c : v.substr(0, dot)) {
      // Wraps like the unchecked reading it mirrors instead of overflowing.
      group = static_cast<std::int64_t>(static_cast<std::uint64_t>(group) * 10 + static_cast<std::uint64_t>(c - '0'));
    }
    if (dot == std::string_view::npos) break;
    v.remove_prefix(dot + 1);
  }
  return {groups[0], groups[1], groups[2]};
}

// VersionNumbers compare with <, so major decides first, then minor, then patch.
bool versionLess(std::string_view a, std::string_view b) { return splitVersion(a) < splitVersion(b); }

StatusOr<bool> CompareVersions(std::string_view current, std::string_view latest) {
  std::string cur = WithPrefix(current);
  std::string lat = WithPrefix(latest);
  std::string cur_core = BaseVersion(cur);
  std::string lat_core = BaseVersion(lat);
  if (!IsValidVersion(cur_core) || !IsValidVersion(lat_core)) return Fail(ErrInvalidVersion);
  if (versionLess(cur_core, lat_core)) return true;
  if (versionLess(lat_core, cur_core)) return false;
  // With equal cores, "v0.4.4-rc1" to "v0.4.4" counts as newer, while "-rc1" to "-rc2" does not.
  return !versionSuffix(cur).empty() && versionSuffix(lat).empty();
}

}  // namespace korvane::update
