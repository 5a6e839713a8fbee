/*
 * Installs a newer release over the running executable. Checker::Apply fetches the latest release
 * metadata and compares versions. It then takes the entry for the configured platform and requires
 * a published SHA-256. After that it resolves the executable path, downloads the image through
 * downloadBinary under a time limit and size cap, and checks the digest. Only then does
 * fileio::ReplaceFile write the image. The result carries no Info while fetching or version
 * comparison fails, and Info for every outcome after that.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "internal/platform/digest/digest.h"
#include "internal/platform/fileio/fileio.h"
#include "pkg/update/checker.h"
#include "pkg/update/internal.h"
#include "pkg/update/request.h"
#include "pkg/update/system.h"
#include "pkg/update/version.h"

namespace korvane::update {
namespace {

// std::ranges::equal with a predicate also requires equal lengths, so a digest with surrounding
// spaces never matches.
bool EqualFold(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Releases a derived context when the function that made it returns.
struct CancelOnExit {
  std::function<void()> cancel;
  ~CancelOnExit() { cancel(); }
};

}  // namespace

// Decides from the error's message alone, by case-sensitive substring search; no error means
// false.
bool isPermissionError(const std::optional<Error>& err) {
  if (!err) return false;
  const std::string& text = err->message();
  return text.find("permission denied") != std::string::npos || text.find("Access is denied") != std::string::npos ||
         text.find("operation not permitted") != std::string::npos;
}

StatusOr<std::string> downloadBinary(const Checker& checker, const Context& ctx, const std::string& url) {
  const resolved& cfg = checker.cfg();
  // The derived context bounds the whole download, reading the body included, and CancelOnExit
  // releases it on every return.
  auto [download_ctx, cancel] = Context::WithTimeout(ctx, cfg.downloadTimeout);
  CancelOnExit release{cancel};
  const std::int64_t max = cfg.maxBinarySize;
  // Applies only when the server declared a length; a length equal to max passes.
  auto declared_too_large = [max](const http::Head& head) { return head.content_length && *head.content_length > max; };
  auto response = SendGet(*cfg.dlClient, download_ctx, url, cfg.userAgent, max,
                          [&](const http::Head& head) { return head.status == 200 && !declared_too_large(head); },
                          {.create = "creating download request", .send = "downloading binary"});
  if (!response) return Fail(response.error());
  const http::Head& head = response->head;
  // The head is checked again after SendGet, so a refused head becomes a specific error: the
  // status first, then the declared size.
  if (head.status != 200) return Fail("download returned status " + std::to_string(head.status));
  if (declared_too_large(head)) {
    return Fail(Error(ErrDownloadTooLarge.message() + ": " + std::to_string(*head.content_length) + " bytes (max " +
                          std::to_string(max) + ")",
                      ErrDownloadTooLarge));
  }
  if (response->body_error) return Fail(Wrap("reading download", *response->body_error));
  // Without a declared length, the size is known only from the body. With max 100, a body of 101
  // bytes fails and one of 100 passes.
  if (static_cast<std::int64_t>(response->body.size()) > max) {
    return Fail(Error(ErrDownloadTooLarge.message() + ": max " + std::to_string(max) + " bytes", ErrDownloadTooLarge));
  }
  return std::move(response->body);
}

ApplyResult Checker::Apply(const Context& ctx) const {
  auto release = fetchLatest(*this, ctx);
  if (!release) return {std::nullopt, Wrap("checking for updates", release.error())};
  auto newer = CompareVersions(cfg_->currentVersion, release->Version);
  if (!newer) return {std::nullopt, Wrap("comparing versions", newer.error())};
  Info info = InfoFrom(*cfg_, *release, *newer);
  if (!*newer) return {info, ErrAlreadyUpToDate};
  auto entry = release->Binaries.find(cfg_->platform);
  if (entry == release->Binaries.end()) return {info, ErrNoBinary};
  const BinaryRelease& binary = entry->second;
  // The URL is set before the checksum check, so ErrMissingChecksum and the download errors carry
  // it. It stays empty for up-to-date and no-binary results.
  info.DownloadURL = binary.URL;
  if (binary.SHA256.empty()) return {info, ErrMissingChecksum};

  auto executable = cfg_->executable();
  if (!executable) return {info, Wrap("resolving executable path", executable.error())};
  std::error_code ec;
  // Resolving symbolic links makes the replacement hit the real file rather than the link. If
  // resolving fails, the path is used as given.
  std::string target = std::filesystem::canonical(*executable, ec).string();
  if (ec) target = *executable;

  // Every refusal above returns before any download is requested.
  auto image = downloadBinary(*this, ctx, binary.URL);
  if (!image) return {info, image.error()};
  auto digest = digest::Sha256Hex(*image);
  if (!digest) return {info, Wrap("verifying download", digest.error())};
  if (!EqualFold(*digest, binary.SHA256)) {
    return {info, Error(ErrChecksumMismatch.message() + ": expected " + binary.SHA256 + ", got " + *digest,
                        ErrChecksumMismatch)};
  }

  // The new image takes the executable's place in one rename and keeps its
  // permission bits.
  auto replaced = fileio::ReplaceFile(target, *image, 0755);
  if (replaced) return {info, std::nullopt};
  // A permission failure is recognized either by its error kind or by the system's words in its
  // message.
  if (Is(replaced.error(), kPermissionDenied) || isPermissionError(replaced.error())) {
    return {info, ErrNoWritePermission};
  }
  return {info, Wrap("applying update", replaced.error())};
}

}  // namespace korvane::update
