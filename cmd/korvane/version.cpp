/*
 * Returns the build version and the update host, both fixed at compile time by macros.
 */
#include "cmd/korvane/version.h"

#include "cmd/korvane/build_info.h"

namespace korvane::cli {

std::string_view BuildVersion() { return KORVANE_BUILD_VERSION; }
std::string_view UpdateHost() { return KORVANE_UPDATE_HOST; }

}  // namespace korvane::cli
