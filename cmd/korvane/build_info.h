#ifndef KORVANE_CMD_KORVANE_BUILD_INFO_H_
#define KORVANE_CMD_KORVANE_BUILD_INFO_H_

#include <string_view>

namespace korvane::cli {

inline constexpr std::string_view kProgramName = "korvane";

// "v" major.minor.patch with an optional suffix, or "dev".
std::string_view BuildVersion();
// Host of the release-manifest endpoint.
std::string_view UpdateHost();

}  // namespace korvane::cli

#endif  // KORVANE_CMD_KORVANE_BUILD_INFO_H_
