#ifndef KORVANE_PKG_UPDATE_INTERNAL_H_
#define KORVANE_PKG_UPDATE_INTERNAL_H_

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/http/http.h"
#include "internal/platform/slog/slog.h"
#include "pkg/update/checker.h"
#include "pkg/update/config.h"
#include "pkg/update/timestamp.h"

// The steps and records the update package is made of, open to its tests.
// Callers use checker.h, config.h, errors.h, timestamp.h and version.h.
namespace korvane::update {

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
  std::function<StatusOr<std::string>()> executable;  // path of the running executable

  // Creates configDir and its missing parents with permission bits 0700.
  Status ensureConfigDir() const;
  // configDir joined with cacheFile.
  std::string cachePath() const;
};

// Checks `config` and fills in the defaults; the first failing check gives
// the error.
StatusOr<resolved> validateAndDefault(const Config& config);

// A client with the overall time limit `timeout` that refuses a redirect
// once ten requests were made ("stopped after 10 redirects") and one from
// https to another scheme (ErrInsecureRedirect). `ca_file`, when given, is
// the only certificate store it trusts.
std::shared_ptr<const http::Client> secureHTTPClient(Duration timeout, std::string ca_file = "");

// One entry of the manifest's "binaries".
struct BinaryRelease {
  std::string URL = {};
  std::string SHA256 = {};  // 64 hexadecimal digits, either letter case
};

// The release manifest.
struct LatestRelease {
  std::string Version = {};
  Timestamp Released = {};
  std::map<std::string, BinaryRelease> Binaries = {};  // by platform entry name
};

// The cache file's record.
struct cachedCheck {
  Timestamp CheckedAt = {};
  std::string LatestVersion = {};
  std::string DownloadURL = {};
  Timestamp Released = {};
};

// The manifest and cache records as JSON (decoding follows the rules of
// json_codec.h; EncodeCache gives the file's bytes).
StatusOr<LatestRelease> DecodeManifest(std::string_view bytes);
StatusOr<cachedCheck> DecodeCache(std::string_view bytes);
StatusOr<std::string> EncodeCache(const cachedCheck& entry);

// The steps Check, CheckCached and Apply are made of.
StatusOr<LatestRelease> fetchLatest(const Checker& checker, const Context& ctx);
struct LoadedCache {
  std::optional<cachedCheck> entry;
  bool fresh = false;
};
LoadedCache loadCache(const Checker& checker);
void saveCache(const Checker& checker, const Info& info);
StatusOr<std::string> downloadBinary(const Checker& checker, const Context& ctx, const std::string& url);

// The Info of `release` for the settings, with DownloadURL left empty.
Info InfoFrom(const resolved& cfg, const LatestRelease& release, bool available);

// Whether the error's text says that the system refused access.
bool isPermissionError(const std::optional<Error>& err);

// What follows a version's core; empty when `v` does not start with "v".
std::string versionSuffix(std::string_view v);

struct VersionNumbers {
  std::int64_t major = 0;
  std::int64_t minor = 0;
  std::int64_t patch = 0;
  auto operator<=>(const VersionNumbers&) const = default;
};
// The three groups of a text that passed IsValidVersion.
VersionNumbers splitVersion(std::string_view v);
// Numeric order of two valid cores, major first.
bool versionLess(std::string_view a, std::string_view b);

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_INTERNAL_H_
