#include "pkg/update/checker.h"

#include "pkg/update/request.h"
#include "pkg/update/version.h"

namespace korvane::update {

Result<Checker> New(const Config& config) {
  auto cfg = validateAndDefault(config);
  if (!cfg) return Fail(cfg.error());
  return Checker(std::move(*cfg));
}

Result<LatestRelease> Checker::fetchLatest(const Context& ctx) const {
  auto response = SendGet(*cfg_.metaClient, ctx, cfg_.latestURL, cfg_.userAgent, cfg_.maxLatestJSONSize,
                          [](const http::Head& head) { return head.status == 200; },
                          {.create = "creating request", .send = "fetching latest release metadata"});
  if (!response) return Fail(response.error());
  if (response->head.status != 200) {
    return Fail("latest release metadata returned status " + std::to_string(response->head.status));
  }
  if (response->body_error) return Fail(Wrap("reading latest release metadata", *response->body_error));
  if (static_cast<std::int64_t>(response->body.size()) > cfg_.maxLatestJSONSize) {
    return Fail("latest release metadata exceeds " + std::to_string(cfg_.maxLatestJSONSize) + " bytes");
  }
  auto release = DecodeManifest(response->body);
  if (!release) return Fail(Wrap("parsing latest release metadata", release.error()));
  return release;
}

Info Checker::InfoFrom(const LatestRelease& release, bool available) const {
  return Info{.Available = available,
              .CurrentVersion = cfg_.currentVersion,
              .LatestVersion = release.Version,
              .DownloadURL = "",
              .Released = release.Released};
}

Result<Info> Checker::Check(const Context& ctx) const {
  auto release = fetchLatest(ctx);
  if (!release) return Fail(Wrap("checking for updates", release.error()));
  auto newer = CompareVersions(cfg_.currentVersion, release->Version);
  if (!newer) return Fail(Wrap("comparing versions", newer.error()));
  Info info = InfoFrom(*release, *newer);
  if (auto entry = release->Binaries.find(cfg_.platform); entry != release->Binaries.end()) {
    info.DownloadURL = entry->second.URL;
  }
  return info;
}

}  // namespace korvane::update
