/*
 * Tests Check and fetchLatest against the fixture's HTTPS test server. They cover the fields of
 * Info, the platform lookup, the status and size rules, lenient and malformed manifests, the
 * redirect policy, request construction and time limits. Each test builds a Checker from
 * ConfigFor, which runs as version v0.4.4. The tests compare whole error messages, so they also
 * pin the order in which errors are wrapped.
 */
#include "pkg/update/checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg/update/internal.h"
#include "pkg/update/test_support.h"

namespace korvane::update {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::UpdateTest;

class CheckTest : public UpdateTest {};

TEST_F(CheckTest, FindsANewerReleaseForThisPlatform) {
  // Only the entry keyed by BuildPlatform supplies the URL; the other platform's entry is ignored.
  std::string manifest = WriteManifest("v0.5.0", {{std::string(BuildPlatform()), {"https://dl.example/korvane", "ab"}},
                                                  {"other-os", {"https://x", "cd"}}});
  auto info = CheckerFor(ConfigFor(manifest)).Check(Context::Background());
  ASSERT_TRUE(info) << info.error().message();
  EXPECT_TRUE(info->Available);
  EXPECT_EQ(info->CurrentVersion, "v0.4.4");
  EXPECT_EQ(info->LatestVersion, "v0.5.0");
  EXPECT_EQ(info->DownloadURL, "https://dl.example/korvane");
  // The release time keeps its +01:00 offset through decoding and formatting.
  EXPECT_EQ(*info->Released.FormatRFC3339Nano(), "2026-03-01T10:00:00+01:00");
  // The request log records the path, a tab and the user agent sent with the request.
  EXPECT_EQ(server_->Requests().back(), "/files/" + manifest + "\tkorvane/v0.4.4");
}

TEST_F(CheckTest, MissingPlatformEntryLeavesTheURLEmpty) {
  // No entry matches this build's platform, so the release is still available but DownloadURL is
  // empty.
  std::string manifest = WriteManifest("v0.5.0", {{"plan9-mips", {"https://x", "cd"}}});
  auto info = CheckerFor(ConfigFor(manifest)).Check(Context::Background());
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->Available);
  EXPECT_EQ(info->DownloadURL, "");
}

TEST_F(CheckTest, SameVersionIsNotAvailable) {
  auto info = CheckerFor(ConfigFor(WriteManifest("v0.4.4", {}))).Check(Context::Background());
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->Available);
}

TEST_F(CheckTest, InvalidManifestVersionFailsTheComparison) {
  auto info = CheckerFor(ConfigFor(WriteManifest("dev", {}))).Check(Context::Background());
  ASSERT_FALSE(info);
  // "dev" fails version parsing, and the wrapped error still matches ErrInvalidVersion through Is.
  EXPECT_EQ(info.error().message(), "comparing versions: invalid version format");
  EXPECT_TRUE(Is(info.error(), ErrInvalidVersion));
}

TEST_F(CheckTest, EveryStatusButOkIsAFailure) {
  // Whether a status carries no body or is an error, fetchLatest rejects it the same way with the
  // status in the message.
  for (int status : {204, 304, 404, 500}) {
    Config config = ConfigFor("");
    config.LatestURL = server_->Url("/status/" + std::to_string(status));
    auto info = CheckerFor(config).Check(Context::Background());
    ASSERT_FALSE(info) << status;
    EXPECT_EQ(info.error().message(),
              "checking for updates: latest release metadata returned status " + std::to_string(status));
  }
}

TEST_F(CheckTest, ManifestOfExactlyTheLimitIsReadAndOneByteMoreIsNot) {
  const std::string body = R"({"version":"v0.5.0"})";
  const size_t limit = 1 << 20;  // the default
  // Padding with spaces after the object keeps it valid JSON at any length.
  server_->WriteFile("exact.json", body + std::string(limit - body.size(), ' '));
  server_->WriteFile("over.json", body + std::string(limit + 1 - body.size(), ' '));
  Config config = ConfigFor("exact.json");
  auto info = CheckerFor(config).Check(Context::Background());
  ASSERT_TRUE(info) << info.error().message();
  EXPECT_EQ(info->LatestVersion, "v0.5.0");

  config.LatestURL = server_->Url("/files/over.json");
  info = CheckerFor(config).Check(Context::Background());
  ASSERT_FALSE(info);
  // 1048576 is 1 << 20, the limit named in the message.
  EXPECT_EQ(info.error().message(), "checking for updates: latest release metadata exceeds 1048576 bytes");
  // Also without a declared length, where only the read can tell.
  config.LatestURL = server_->Url("/nolength/files/over.json");
  info = CheckerFor(config).Check(Context::Background());
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error().message(), "checking for updates: latest release metadata exceeds 1048576 bytes");
}

TEST_F(CheckTest, ManifestKeysIgnoreLetterCaseAndNullsLeaveFieldsEmpty) {
  // Upper-case keys, a null time, an unknown array key and a null hash all decode.
  server_->WriteFile("cased.json", R"({"VERSION":"v0.5.0","Released":null,"extra":[1,2],
      "Binaries":{")" + std::string(BuildPlatform()) +
                                       R"(":{"URL":"https://u","Sha256":null}}})");
  auto release = fetchLatest(CheckerFor(ConfigFor("cased.json")), Context::Background());
  ASSERT_TRUE(release) << release.error().message();
  EXPECT_EQ(release->Version, "v0.5.0");
  // A null time leaves the zero Timestamp, whose date falls in year 1.
  EXPECT_EQ(release->Released, Timestamp{});
  EXPECT_EQ(release->Released.Date(), "0001-01-01");
  EXPECT_EQ(release->Binaries.at(std::string(BuildPlatform())).URL, "https://u");
  EXPECT_EQ(release->Binaries.at(std::string(BuildPlatform())).SHA256, "");
}

TEST_F(CheckTest, MalformedManifestsFailToParse) {
  for (const char* body :
       {"{", R"({"version": 5})", R"({"released": "yesterday"})", R"([1])", R"({} x)", R"({"binaries": {"a": 3}})"}) {
    server_->WriteFile("bad.json", body);
    auto info = CheckerFor(ConfigFor("bad.json")).Check(Context::Background());
    ASSERT_FALSE(info) << body;
    EXPECT_THAT(info.error().message(), StartsWith("checking for updates: parsing latest release metadata: ")) << body;
  }
}

TEST_F(CheckTest, RedirectFromHttpsToHttpIsRefused) {
  Config config = ConfigFor("");
  // The fixture's /to-http path redirects to plain HTTP, which SecureRedirect refuses.
  config.LatestURL = server_->Url("/to-http/files/" + WriteManifest("v0.5.0", {}));
  Checker checker = CheckerFor(config);
  auto release = fetchLatest(checker, Context::Background());
  ASSERT_FALSE(release);
  EXPECT_EQ(release.error().message(), "insecure redirect refused (https \u2192 http downgrade)");
  auto info = checker.Check(Context::Background());
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error().message(), "checking for updates: insecure redirect refused (https \u2192 http downgrade)");
  // The sentinel error survives the "checking for updates" wrapping.
  EXPECT_TRUE(Is(info.error(), ErrInsecureRedirect));
}

TEST_F(CheckTest, ChainThatBeganOverHttpIsFollowed) {
  std::string manifest = WriteManifest("v0.5.0", {});
  Config config = ConfigFor(manifest);
  // The chain starts on plain HTTP, so SecureRedirect allows the hops that follow whatever their
  // scheme.
  config.LatestURL = server_->PlainUrl("/redirect/3/files/" + manifest);
  auto info = CheckerFor(config).Check(Context::Background());
  ASSERT_TRUE(info) << info.error().message();
  EXPECT_EQ(info->LatestVersion, "v0.5.0");
}

TEST_F(CheckTest, TenthRedirectIsRefused) {
  std::string manifest = WriteManifest("v0.5.0", {});
  Config config = ConfigFor(manifest);
  config.LatestURL = server_->Url("/redirect/9/files/" + manifest);
  // Nine redirects are followed; at the tenth, via holds ten URLs and SecureRedirect stops the
  // chain.
  EXPECT_TRUE(CheckerFor(config).Check(Context::Background()));
  config.LatestURL = server_->Url("/redirect/10/files/" + manifest);
  auto info = CheckerFor(config).Check(Context::Background());
  ASSERT_FALSE(info);
  EXPECT_THAT(info.error().message(), StartsWith("checking for updates: fetching latest release metadata: Get \""));
  EXPECT_THAT(info.error().message(), HasSubstr("\": stopped after 10 redirects"));
}

TEST_F(CheckTest, UnusableURLFailsBeforeSending) {
  Config config = ConfigFor("");
  // A relative URL has no scheme or host, so building the request fails before anything is sent.
  config.LatestURL = "releases/latest.json";
  auto info = CheckerFor(config).Check(Context::Background());
  ASSERT_FALSE(info);
  EXPECT_THAT(info.error().message(),
              StartsWith("checking for updates: creating request: parse \"releases/latest.json\": "));
}

TEST_F(CheckTest, ManifestThatStallsRunsIntoTheTimeLimit) {
  Config config = ConfigFor("");
  config.LatestURL = server_->Url("/stall");
  // The client's 2 s limit ends a body that never completes, which surfaces as a read error.
  config.HTTPClient = secureHTTPClient(std::chrono::seconds(2), server_->ca_file());  // ample for the handshake
  auto info = CheckerFor(config).Check(Context::Background());
  ASSERT_FALSE(info);
  EXPECT_THAT(info.error().message(), StartsWith("checking for updates: reading latest release metadata: "));
}

TEST_F(CheckTest, UnreachableServerFailsTheFetch) {
  Config config = ConfigFor("");
  // Port 1 on the loopback address refuses the connection, so the failure comes from sending.
  config.LatestURL = "https://127.0.0.1:1/releases/latest.json";
  auto info = CheckerFor(config).Check(Context::Background());
  ASSERT_FALSE(info);
  EXPECT_THAT(info.error().message(),
              StartsWith("checking for updates: fetching latest release metadata: Get \"https://127.0.0.1:1/"));
}

}  // namespace
}  // namespace korvane::update
