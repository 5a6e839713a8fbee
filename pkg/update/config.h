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

// The validated settings a Checker holds; never changed afterwards.
struct resolved {
  std::string appName = {};
  std::string latestURL = {};
  std::string currentVersion = {};
  std::string userAgent = {};
  std::string platform = {};
  std::string devVersion = {};
  Duration checkInterval{0};
  Duration downloadTimeout{0};
  std::int64_t maxLatestJSONSize = 0;
  std::int64_t maxBinarySize = 0;
  std::string configDir = {};
  std::string cacheFile = {};
  slog::Logger logger = slog::Default();
  Clock now = {};
  std::shared_ptr<const http::Client> metaClient = {};
  std::shared_ptr<const http::Client> dlClient = {};
  std::function<Result<std::string>()> executable;  // path of the running executable

  // Creates configDir and its missing parents with permission bits 0700.
  Status ensureConfigDir() const;
  // configDir joined with cacheFile.
  std::string cachePath() const;
};

// The manifest entry name of the platform this program was built for,
// such as "linux-amd64" or "windows-amd64".
std::string_view BuildPlatform();

// Checks `config` and fills in the defaults; the first failing check gives
// the error.
Result<resolved> validateAndDefault(const Config& config);

// A client with the overall time limit `timeout` that refuses a redirect
// once ten requests were made ("stopped after 10 redirects") and one from
// https to another scheme (ErrInsecureRedirect). `ca_file`, when given, is
// the only certificate store it trusts.
std::shared_ptr<const http::Client> secureHTTPClient(Duration timeout, std::string ca_file = "");

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_CONFIG_H_
