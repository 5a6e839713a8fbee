#ifndef KORVANE_PKG_UPDATE_CHECKER_H_
#define KORVANE_PKG_UPDATE_CHECKER_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "pkg/update/config.h"
#include "pkg/update/errors.h"
#include "pkg/update/timestamp.h"

// Checks for, downloads and installs new releases of the program from a
// release manifest served over HTTPS.
namespace korvane::update {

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

// The outcome of a check.
struct Info {
  bool Available = false;  // the latest release is newer than the running one
  std::string CurrentVersion = {};
  std::string LatestVersion = {};
  std::string DownloadURL = {};  // of this platform's entry; empty without one
  Timestamp Released = {};
};

// The cache file's record.
struct cachedCheck {
  Timestamp CheckedAt = {};
  std::string LatestVersion = {};
  std::string DownloadURL = {};
  Timestamp Released = {};
};

// The outcome of Apply: the Info (absent only when the manifest or the
// version comparison failed) and the error, if any.
struct ApplyResult {
  std::optional<Info> info = {};
  std::optional<Error> err = {};
};

class Checker {
 public:
  explicit Checker(resolved cfg) : cfg_(std::move(cfg)) {}
  const resolved& cfg() const { return cfg_; }

  // Fetches the manifest and compares its version with the running one.
  Result<Info> Check(const Context& ctx) const;
  // The Info of a newer release, from a cache entry younger than the check
  // interval or else from a fresh Check whose result is stored; none when
  // there is no newer release, in a development build, or on any failure.
  std::optional<Info> CheckCached(const Context& ctx) const;
  // Installs the latest release over the running executable after checking
  // its size and SHA-256. Up to date, no entry for this platform and a
  // refused write come back as ErrAlreadyUpToDate, ErrNoBinary and
  // ErrNoWritePermission.
  ApplyResult Apply(const Context& ctx) const;

  // The steps the operations above are made of.
  Result<LatestRelease> fetchLatest(const Context& ctx) const;
  struct LoadedCache {
    std::optional<cachedCheck> entry;
    bool fresh = false;
  };
  LoadedCache loadCache() const;
  void saveCache(const Info& info) const;
  Result<std::string> downloadBinary(const Context& ctx, const std::string& url) const;

 private:
  Info InfoFrom(const LatestRelease& release, bool available) const;
  resolved cfg_;
};

// Validates `config` and builds the Checker.
Result<Checker> New(const Config& config);

// Whether the error's text says that the system refused access.
bool isPermissionError(const std::optional<Error>& err);

// The manifest and cache records as JSON (decoding follows the rules of
// json_codec.h; EncodeCache gives the file's bytes).
Result<LatestRelease> DecodeManifest(std::string_view bytes);
Result<cachedCheck> DecodeCache(std::string_view bytes);
Result<std::string> EncodeCache(const cachedCheck& entry);

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_CHECKER_H_
