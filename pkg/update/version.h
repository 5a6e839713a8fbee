#ifndef KORVANE_PKG_UPDATE_VERSION_H_
#define KORVANE_PKG_UPDATE_VERSION_H_

#include <string>
#include <string_view>

#include "internal/platform/errors/errors.h"

// Release versions: "v" MAJOR "." MINOR "." PATCH in ASCII digits, then an
// optional suffix that starts with neither a digit nor "." ("v1.2.3-rc1").
namespace korvane::update {

// Whether `latest` is a newer release than `current`. A missing "v" is put
// in front of either; a core that is not three number groups gives
// ErrInvalidVersion. Equal cores: only a suffixed current before a plain
// latest counts as newer; suffixes are never compared with each other.
StatusOr<bool> CompareVersions(std::string_view current, std::string_view latest);

// "v" and exactly three non-empty groups of ASCII digits, nothing else.
bool IsValidVersion(std::string_view v);

// The core: "v" and the run of digits and dots after it; `v` unchanged
// when it does not start with "v".
std::string BaseVersion(std::string_view v);

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_VERSION_H_
