/*
 * Turns a caller's Config into the resolved settings a Checker uses. validateAndDefault checks the
 * required fields, fills zero durations and sizes with defaults, and refuses negative ones. It
 * also resolves the config directory, clock and logger, and builds the two HTTP clients. The
 * platform name comes from the build's OS and architecture macros, and every client made here
 * applies SecureRedirect to each redirect.
 */
#include "pkg/update/config.h"

#include <cctype>
#include <type_traits>

#include "internal/platform/format/format.h"
#include "internal/platform/limits/limits.h"
#include "pkg/update/errors.h"
#include "pkg/update/internal.h"
#include "pkg/update/system.h"

namespace korvane::update {
namespace {

using namespace std::chrono_literals;

constexpr Duration kDefaultCheckInterval = 24h;

#if defined(_WIN32)
#define KORVANE_OS "windows"
#elif defined(__APPLE__)
#define KORVANE_OS "darwin"
#elif defined(__linux__)
#define KORVANE_OS "linux"
#elif defined(__FreeBSD__)
#define KORVANE_OS "freebsd"
#else
#error "unknown operating system: add its release entry name"
#endif

#if defined(__x86_64__) || defined(_M_X64)
#define KORVANE_ARCH "amd64"
#elif defined(__aarch64__) || defined(_M_ARM64)
#define KORVANE_ARCH "arm64"
#elif defined(__i386__) || defined(_M_IX86)
#define KORVANE_ARCH "386"
#elif defined(__arm__)
#define KORVANE_ARCH "arm"
#else
#error "unknown architecture: add its release entry name"
#endif

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The last element of `path` with either separator, a leading drive letter
// dropped and trailing separators ignored, so that a name which is one
// component on one system is not a path on another.
std::string_view LastElement(std::string_view path) {
  // A leading drive letter such as "C:" is dropped, so "C:app" yields "app" and no longer equals
  // its input.
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    path.remove_prefix(2);
  }
  while (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
  size_t slash = path.find_last_of("/\\");
  // For example "dir\\app" gives "app", which differs from the input, so validateAndDefault
  // refuses that AppName.
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A zero value takes its default; a negative one is refused.
template <typename T>
Status Default(T& value, std::type_identity_t<T> fallback, std::string_view field) {
  // Zero is replaced before the sign check, so a zero value never fails; only a negative caller
  // value does.
  if (value == T{}) value = fallback;
  if (value < T{}) return Fail("update: Config." + std::string(field) + " must be >= 0");
  return {};
}

Status SecureRedirect(const std::string& next_url, std::span<const std::string> via) {
  // via holds the URLs already requested, so with ten of them the next redirect is refused and at
  // most nine are followed.
  if (via.size() >= 10) return Fail("stopped after 10 redirects");
  auto scheme = [](std::string_view url) {  // URL schemes ignore letter case
    std::string s(url.substr(0, url.find(':')));
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  // Only the chain's first URL decides: a chain begun over HTTPS may not leave it, and one begun
  // over HTTP may go anywhere.
  if (scheme(via.front()) == "https" && scheme(next_url) != "https") return Fail(ErrInsecureRedirect);
  return {};
}

}  // namespace

// Joined at compile time, for example "linux-amd64"; Check looks up this key in the manifest's
// binaries.
std::string_view BuildPlatform() { return KORVANE_OS "-" KORVANE_ARCH; }

Status resolved::ensureConfigDir() const {
  if (auto made = MkdirAll(configDir, 0700); !made) {
    return Fail(Wrap("creating config directory " + configDir, made.error()));
  }
  return {};
}

std::string resolved::cachePath() const { return JoinPath(configDir, cacheFile); }

StatusOr<resolved> validateAndDefault(const Config& c) {
  resolved r;
  if (c.AppName.empty()) return Fail("update: Config.AppName is required");
  // A last element equal to the whole name means there is no separator or drive letter; "." and
  // ".." are refused as well.
  if (LastElement(c.AppName) != c.AppName || c.AppName == "." || c.AppName == "..") {
    return Fail("update: Config.AppName " + format::Quote(c.AppName) + " must be a single path component");
  }
  if (c.LatestURL.empty()) return Fail("update: Config.LatestURL is required");
  if (c.CurrentVersion.empty()) return Fail("update: Config.CurrentVersion is required");
  r.appName = c.AppName;
  r.latestURL = c.LatestURL;
  r.currentVersion = c.CurrentVersion;
  r.userAgent = c.UserAgent;
  r.platform = c.Platform.empty() ? std::string(BuildPlatform()) : c.Platform;
  r.devVersion = c.DevVersion.empty() ? "dev" : c.DevVersion;

  // The values are copied into r before Default, which writes each fallback into r and leaves c
  // untouched.
  r.checkInterval = c.CheckInterval;
  r.downloadTimeout = c.DownloadTimeout;
  r.maxLatestJSONSize = c.MaxLatestJSONSize;
  r.maxBinarySize = c.MaxBinarySize;
  if (auto ok = Default(r.checkInterval, kDefaultCheckInterval, "CheckInterval"); !ok) return Fail(ok.error());
  if (auto ok = Default(r.downloadTimeout, limits::kUpdateDownloadTime, "DownloadTimeout"); !ok) {
    return Fail(ok.error());
  }
  if (auto ok = Default(r.maxLatestJSONSize, limits::kReleaseManifestBytes, "MaxLatestJSONSize"); !ok) {
    return Fail(ok.error());
  }
  if (auto ok = Default(r.maxBinarySize, limits::kReleaseBinaryBytes, "MaxBinarySize"); !ok) return Fail(ok.error());

  r.cacheFile = c.CacheFile.empty() ? "update_check.json" : c.CacheFile;
  r.logger = c.Logger.value_or(slog::Default());
  // The default clock is Timestamp::Now, and tests replace it to pin freshness.
  r.now = c.Now ? c.Now : Clock(&Timestamp::Now);

  r.configDir = c.ConfigDir;
  if (r.configDir.empty()) {
    auto dir = UserConfigDir();
    if (!dir) return Fail(Wrap("resolving user config directory", dir.error()));
    // Without ConfigDir, the cache lives in a per-app directory under the user's config directory.
    r.configDir = JoinPath(*dir, c.AppName);
  }

  Duration http_timeout = c.HTTPTimeout;
  // Validated even when the caller's HTTPClient leaves it unused, so a negative HTTPTimeout always
  // fails.
  if (auto ok = Default(http_timeout, limits::kUpdateRequestTime, "HTTPTimeout"); !ok) return Fail(ok.error());
  if (c.HTTPClient) {
    r.metaClient = c.HTTPClient;
    // The caller's client serves both the manifest and the download, with its own timeout and
    // redirect policy.
    r.dlClient = c.HTTPClient;
  } else {
    r.metaClient = secureHTTPClient(http_timeout);
    // The download client's overall limit is the download timeout, not the request timeout.
    r.dlClient = secureHTTPClient(r.downloadTimeout);
  }
  r.executable = &ExecutablePath;
  return r;
}

std::shared_ptr<const http::Client> secureHTTPClient(Duration timeout, std::string ca_file) {
  return std::make_shared<const http::Client>(
      http::ClientOptions{.timeout = timeout, .check_redirect = SecureRedirect, .ca_file = std::move(ca_file)});
}

}  // namespace korvane::update
