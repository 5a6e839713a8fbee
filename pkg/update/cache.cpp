#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "pkg/update/checker.h"
#include "pkg/update/json_codec.h"
#include "pkg/update/system.h"
#include "pkg/update/version.h"

namespace korvane::update {

Result<cachedCheck> DecodeCache(std::string_view bytes) {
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

Result<std::string> EncodeCache(const cachedCheck& entry) {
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

Checker::LoadedCache Checker::loadCache() const {
  std::ifstream file(cfg_.cachePath(), std::ios::binary);
  if (!file) return {};
  std::stringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) return {};
  auto entry = DecodeCache(bytes.str());
  if (!entry) return {};
  bool fresh = cfg_.now().Sub(entry->CheckedAt) <= cfg_.checkInterval;
  return {std::move(*entry), fresh};
}

void Checker::saveCache(const Info& info) const {
  if (auto ok = cfg_.ensureConfigDir(); !ok) {
    cfg_.logger.Debug("update: cannot ensure config dir for cache", {{"error", ok.error()}});
    return;
  }
  cachedCheck entry{.CheckedAt = cfg_.now(),
                    .LatestVersion = info.LatestVersion,
                    .DownloadURL = info.DownloadURL,
                    .Released = info.Released};
  auto bytes = EncodeCache(entry);
  if (!bytes) {
    cfg_.logger.Debug("update: cannot marshal cache", {{"error", bytes.error()}});
    return;
  }
  std::string path = cfg_.cachePath();
  if (auto ok = writeFileAtomic(path, *bytes, 0600); !ok) {
    cfg_.logger.Debug("update: cannot write cache", {{"path", path}, {"error", ok.error()}});
  }
}

std::optional<Info> Checker::CheckCached(const Context& ctx) const {
  if (cfg_.currentVersion == cfg_.devVersion) return std::nullopt;
  if (auto cached = loadCache(); cached.fresh) {
    auto newer = CompareVersions(cfg_.currentVersion, cached.entry->LatestVersion);
    if (!newer || !*newer) return std::nullopt;
    return Info{.Available = true,
                .CurrentVersion = cfg_.currentVersion,
                .LatestVersion = cached.entry->LatestVersion,
                .DownloadURL = cached.entry->DownloadURL,
                .Released = cached.entry->Released};
  }
  auto info = Check(ctx);
  if (!info) return std::nullopt;
  saveCache(*info);
  if (!info->Available) return std::nullopt;
  return *info;
}

namespace {

// Closes a descriptor and removes the temporary file unless it was renamed
// into place, on every way out of writeFileAtomic.
struct TempFile {
  int fd = -1;
  std::string path;
  ~TempFile() {
    if (fd >= 0) close(fd);
    if (!path.empty()) unlink(path.c_str());
  }
};

}  // namespace

Status writeFileAtomic(const std::string& path, std::string_view bytes, mode_t perm) {
  std::filesystem::path target(path);
  std::string dir = target.parent_path().empty() ? "." : target.parent_path().string();
  std::string prefix = JoinPath(dir, target.filename().string() + ".tmp-");

  TempFile temp;
  std::random_device seed;
  std::mt19937 random(seed());
  int err = 0;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    std::string candidate = prefix + std::to_string(random());
    temp.fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (temp.fd >= 0) {
      temp.path = candidate;
      break;
    }
    err = errno;
    if (err != EEXIST) break;
  }
  if (temp.fd < 0) return Fail(Wrap("creating temp file", SystemError("createtemp", prefix + "*", err)));

  if (fchmod(temp.fd, perm) != 0) return Fail(Wrap("chmod temp file", SystemError("chmod", temp.path, errno)));
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = write(temp.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(Wrap("writing temp file", SystemError("write", temp.path, errno)));
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so a crash leaves the old file or the new one.
  if (fsync(temp.fd) != 0) return Fail(Wrap("writing temp file", SystemError("sync", temp.path, errno)));
  int fd = temp.fd;
  temp.fd = -1;
  if (close(fd) != 0) return Fail(Wrap("closing temp file", SystemError("close", temp.path, errno)));
  if (rename(temp.path.c_str(), path.c_str()) != 0) {
    return Fail(Wrap("renaming temp file", SystemError("rename", temp.path + " " + path, errno)));
  }
  temp.path.clear();
  return {};
}

}  // namespace korvane::update
