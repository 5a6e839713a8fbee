/*
 * Builds a Checker from validated settings and performs the uncached check. fetchLatest downloads
 * the manifest through the metadata client under a size limit and decodes it. Check then compares
 * the manifest's version with the running one and picks the download URL for this platform. The
 * settings sit behind a shared pointer to a const resolved, so copies of a Checker share them.
 */
#include "pkg/update/checker.h"

#include "pkg/update/internal.h"
#include "pkg/update/request.h"
#include "pkg/update/version.h"

namespace korvane::update {

Checker::Checker(resolved cfg) : cfg_(std::make_shared<const resolved>(std::move(cfg))) {}

const resolved& Checker::cfg() const { return *cfg_; }

StatusOr<Checker> New(const Config& config) {
  auto cfg = validateAndDefault(config);
  if (!cfg) return Fail(cfg.error());
  return Checker(std::move(*cfg));
}

StatusOr<LatestRelease> fetchLatest(const Checker& checker, const Context& ctx) {
  const resolved& cfg = checker.cfg();
  auto response = SendGet(*cfg.metaClient, ctx, cfg.latestURL, cfg.userAgent, cfg.maxLatestJSONSize,
                          [](const http::Head& head) { return head.status == 200; },
                          {.create = "creating request", .send = "fetching latest release metadata"});
  if (!response) return Fail(response.error());
  // Any other status, 204 and 304 included, is a failure with the status in the message.
  if (response->head.status != 200) {
    return Fail("latest release metadata returned status " + std::to_string(response->head.status));
  }
  if (response->body_error) return Fail(Wrap("reading latest release metadata", *response->body_error));
  // Checked again after the read because the body may arrive without a declared length; a body
  // exactly at the limit passes.
  if (static_cast<std::int64_t>(response->body.size()) > cfg.maxLatestJSONSize) {
    return Fail("latest release metadata exceeds " + std::to_string(cfg.maxLatestJSONSize) + " bytes");
  }
  auto release = DecodeManifest(response->body);
  if (!release) return Fail(Wrap("parsing latest release metadata", release.error()));
  return release;
}

Info InfoFrom(const resolved& cfg, const LatestRelease& release, bool available) {
  return Info{.Available = available,
              .CurrentVersion = cfg.currentVersion,
              .LatestVersion = release.Version,
              .DownloadURL = "",
              .Released = release.Released};
}

StatusOr<Info> Checker::Check(const Context& ctx) const {
  auto release = fetchLatest(*this, ctx);
  if (!release) return Fail(Wrap("checking for updates", release.error()));
  // An invalid version on either side is an error here, not a false result.
  auto newer = CompareVersions(cfg_->currentVersion, release->Version);
  if (!newer) return Fail(Wrap("comparing versions", newer.error()));
  Info info = InfoFrom(*cfg_, *release, *newer);
  if (auto entry = release->Binaries.find(cfg_->platform); entry != release->Binaries.end()) {
    info.DownloadURL = entry->second.URL;
  }
  return info;
}

}  // namespace korvane::update
