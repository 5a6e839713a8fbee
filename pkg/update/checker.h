#ifndef KORVANE_PKG_UPDATE_CHECKER_H_
#define KORVANE_PKG_UPDATE_CHECKER_H_

#include <memory>
#include <optional>
#include <string>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "pkg/update/config.h"
#include "pkg/update/errors.h"
#include "pkg/update/timestamp.h"

// Checks for, downloads and installs new releases of the program from a
// release manifest served over HTTPS.
namespace korvane::update {

// The outcome of a check.
struct Info {
  bool Available = false;  // the latest release is newer than the running one
  std::string CurrentVersion = {};
  std::string LatestVersion = {};
  std::string DownloadURL = {};  // of this platform's entry; empty without one
  Timestamp Released = {};
};

// The outcome of Apply: the Info (absent only when the manifest or the
// version comparison failed) and the error, if any.
struct ApplyResult {
  std::optional<Info> info = {};
  std::optional<Error> err = {};
};

// The validated settings (internal.h).
struct resolved;

class Checker {
 public:
  // New builds one from a Config; the package's tests from settings of
  // their own.
  explicit Checker(resolved cfg);
  // The settings it holds.
  const resolved& cfg() const;

  // Fetches the manifest and compares its version with the running one.
  StatusOr<Info> Check(const Context& ctx) const;
  // The Info of a newer release, from a cache entry younger than the check
  // interval or else from a fresh Check whose result is stored; none when
  // there is no newer release, in a development build, or on any failure.
  std::optional<Info> CheckCached(const Context& ctx) const;
  // Installs the latest release over the running executable after checking
  // its size and SHA-256. Up to date, no entry for this platform and a
  // refused write come back as ErrAlreadyUpToDate, ErrNoBinary and
  // ErrNoWritePermission.
  ApplyResult Apply(const Context& ctx) const;

 private:
  std::shared_ptr<const resolved> cfg_;  // shared: a Checker never changes it
};

// Validates `config` and builds the Checker.
StatusOr<Checker> New(const Config& config);

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_CHECKER_H_
