#ifndef KORVANE_PKG_UPDATE_CONFIG_H_
#define KORVANE_PKG_UPDATE_CONFIG_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "internal/platform/errors/errors.h"
#include "internal/platform/http/http.h"
#include "internal/platform/slog/slog.h"
#include "pkg/update/timestamp.h"

namespace korvane::update {

using Duration = std::chrono::nanoseconds;
using Clock = std::function<Timestamp()>;

// The caller's settings. Only AppName, LatestURL and CurrentVersion are
// required; every other field left empty (zero) takes its default.
struct Config {
  std::string AppName = {};         // names the cache directory
  std::string LatestURL = {};       // the release manifest
  std::string CurrentVersion = {};  // of the running program
  std::string UserAgent = {};       // empty: no User-Agent header
  // Used unchanged for the manifest and the download when given.
  std::shared_ptr<const http::Client> HTTPClient = {};
  std::string Platform = {};                // entry in the manifest's binaries; default: this build's
  std::string DevVersion = {};              // marks a development build; default "dev"
  Duration CheckInterval{0};                // default 24 hours
  Duration HTTPTimeout{0};                  // manifest request; default 10 seconds
  Duration DownloadTimeout{0};              // default 5 minutes
  std::int64_t MaxLatestJSONSize = 0;       // default 1 MiB
  std::int64_t MaxBinarySize = 0;           // default 300 MiB
  std::string ConfigDir = {};               // default: the user configuration directory / AppName
  std::string CacheFile = {};               // default "update_check.json"
  std::optional<slog::Logger> Logger = {};  // default: slog::Default() when validated
  Clock Now = {};                           // default: the system clock
};

// The manifest entry name of the platform this program was built for,
// such as "linux-amd64" or "windows-amd64".
std::string_view BuildPlatform();

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_CONFIG_H_
