/*
 * Keeps the last update check in a JSON file under the config directory, so that CheckCached can
 * answer without a request while that check is younger than the check interval. DecodeCache and
 * EncodeCache map a cachedCheck to and from its four fields. loadCache reads the file with a size
 * bound and judges freshness against the configured clock, and saveCache writes a new entry
 * stamped by that clock through a whole-file replace. Cache failures become a missing entry or a
 * debug log line and are never returned to the caller.
 */
#include "internal/platform/fileio/fileio.h"
#include "pkg/update/checker.h"
#include "pkg/update/internal.h"
#include "pkg/update/json_codec.h"
#include "pkg/update/version.h"

namespace korvane::update {

// Each named key is decoded by its own callback into entry; any parse or field error fails the
// whole decode, which loadCache treats as no entry.
StatusOr<cachedCheck> DecodeCache(std::string_view bytes) {
  auto value = json::Parse(bytes);
  if (!value) return Fail(value.error());
  cachedCheck entry;
  auto ok = json::DecodeObject(
      *value, "cachedCheck",
      {{"checked_at", [&](const json::Json& v) { return json::DecodeTime(v, entry.CheckedAt); }},
       {"latest_version", [&](const json::Json& v) { return json::DecodeString(v, entry.LatestVersion); }},
       {"download_url", [&](const json::Json& v) { return json::DecodeString(v, entry.DownloadURL); }},
       {"released", [&](const json::Json& v) { return json::DecodeTime(v, entry.Released); }}});
  if (!ok) return Fail(ok.error());
  return entry;
}

StatusOr<std::string> EncodeCache(const cachedCheck& entry) {
  // Times are written with nanosecond precision so that decoding gives back the same instant; a
  // formatting failure aborts the encode.
  auto checked_at = entry.CheckedAt.FormatRFC3339Nano();
  if (!checked_at) return Fail(checked_at.error());
  auto released = entry.Released.FormatRFC3339Nano();
  if (!released) return Fail(released.error());
  json::Json object = json::Json::object();
  object["checked_at"] = *checked_at;
  object["latest_version"] = json::Text(entry.LatestVersion);
  object["download_url"] = json::Text(entry.DownloadURL);
  object["released"] = *released;
  return json::DumpIndented(object);
}

LoadedCache loadCache(const Checker& checker) {
  const resolved& cfg = checker.cfg();
  // The cache holds what a manifest said, so the manifest's limit bounds it.
  // It is a file nobody named on the command line: a FIFO, a device, an
  // endless or a huge file is no cache.
  auto bytes = fileio::ReadBounded(cfg.cachePath(), static_cast<std::uint64_t>(cfg.maxLatestJSONSize));
  // A failed read, an oversized file included, yields an empty LoadedCache: no entry and not
  // fresh.
  if (!bytes) return {};
  auto entry = DecodeCache(*bytes);
  if (!entry) return {};
  // A check "made" in the future proves nothing about now: it is stale.
  const Duration age = cfg.now().Sub(entry->CheckedAt);
  // Both bounds are inclusive: with a 24h interval an entry checked exactly 24h ago is fresh, and
  // one a nanosecond older is not.
  const bool fresh = age >= Duration::zero() && age <= cfg.checkInterval;
  return {std::move(*entry), fresh};
}

void saveCache(const Checker& checker, const Info& info) {
  const resolved& cfg = checker.cfg();
  if (auto ok = cfg.ensureConfigDir(); !ok) {
    cfg.logger.Debug("update: cannot ensure config dir for cache", {{"error", ok.error()}});
    return;
  }
  cachedCheck entry{.CheckedAt = cfg.now(),
                    .LatestVersion = info.LatestVersion,
                    .DownloadURL = info.DownloadURL,
                    .Released = info.Released};
  auto bytes = EncodeCache(entry);
  if (!bytes) {
    cfg.logger.Debug("update: cannot marshal cache", {{"error", bytes.error()}});
    return;
  }
  std::string path = cfg.cachePath();
  if (auto ok = fileio::ReplaceFile(path, *bytes, 0600); !ok) {
    cfg.logger.Debug("update: cannot write cache", {{"path", path}, {"error", ok.error()}});
  }
}

std::optional<Info> Checker::CheckCached(const Context& ctx) const {
  // A development build neither reads, requests nor stores anything.
  if (cfg_->currentVersion == cfg_->devVersion) return std::nullopt;
  if (auto cached = loadCache(*this); cached.fresh) {
    auto newer = CompareVersions(cfg_->currentVersion, cached.entry->LatestVersion);
    // A fresh entry whose version cannot be compared or is not newer gives nothing, and still no
    // request is made.
    if (!newer || !*newer) return std::nullopt;
    return Info{.Available = true,
                .CurrentVersion = cfg_->currentVersion,
                .LatestVersion = cached.entry->LatestVersion,
                .DownloadURL = cached.entry->DownloadURL,
                .Released = cached.entry->Released};
  }
  auto info = Check(ctx);
  if (!info) return std::nullopt;
  // The result is stored even when nothing is newer, so the next call within the interval skips
  // the request; a failed Check leaves the old file untouched.
  saveCache(*this, *info);
  if (!info->Available) return std::nullopt;
  return *info;
}

}  // namespace korvane::update
