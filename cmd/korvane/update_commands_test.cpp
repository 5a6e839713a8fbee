/*
 * Checks UpdateCheckerConfig's fields and the exact terminal output and status of the three update
 * commands, run against the base fixture's local server and manifests. Expected text is built with
 * the same prefix-line and box helpers the printers use, so only content and order are compared.
 * Each test starts from a fake executable holding "old", which shows whether apply replaced it.
 * RequestsTo counts server hits, proving when a cache or an up-to-date state avoids a download.
 */
#include "cmd/korvane/update_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmd/korvane/build_info.h"
#include "internal/platform/term/box.h"
#include "internal/platform/term/printers.h"
#include "internal/platform/term/testing.h"
#include "pkg/update/test_support.h"

namespace korvane::cli {
namespace {

using term::Prefix;
using term::PrefixLine;
using ::testing::HasSubstr;
using ::testing::Not;
using update::BinaryRelease;
using update::BuildPlatform;
using update::Config;
using update::testing::ReadFile;
using update::testing::Sha256Hex;
using update::testing::UpdateTest;
using update::testing::WriteFile;

// Expected text of one prefixed printer line, as term::PrefixLine renders it with its last
// argument false.
std::string Line(Prefix prefix, std::string_view text) { return PrefixLine(prefix, text, false); }

// The notice after a scan: an empty line, then an info line.
std::string Notice(std::string_view text) {
  std::string notice = "\n";
  notice += Line(Prefix::kInfo, text);
  return notice;
}

class UpdateCommandsTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    // The executable sits in its own directory, so the write-permission test can lock that
    // directory alone.
    std::filesystem::create_directories(dir_ / "bin");
    executable_ = dir_ / "bin" / "korvane";
    WriteFile(executable_, "old");
  }

  // A manifest for v0.5.0 whose entry for this platform serves `image`
  // with the digest `sha256`.
  std::string PublishRelease(const std::string& image, const std::string& sha256) {
    // Named after the test, so each test serves its own image file.
    std::string name = TestName() + ".bin";
    server_->WriteFile(name, image);
    download_url_ = server_->Url("/files/" + name);
    // v0.5.0 is newer than the checker's default v0.4.4, so an update is available.
    return WriteManifest("v0.5.0", {{std::string(BuildPlatform()), {download_url_, sha256}}});
  }
  // Passes the fake executable's path, so apply replaces that file.
  update::Checker Checker(const std::string& manifest, const std::string& version = "v0.4.4") const {
    Config config = ConfigFor(manifest);
    config.CurrentVersion = version;
    return CheckerFor(config, executable_.string());
  }

  // English messages, so expectations can be written as literal English text.
  const locale::Messages en_ = locale::Get("en");
  std::filesystem::path executable_;
  std::string download_url_;
};

// Platform and HTTP client stay empty, so start-up relies on the checker's defaults for them.
TEST(UpdateCheckerConfigTest, StartupFillsFourFields) {
  Config config = UpdateCheckerConfig();
  EXPECT_EQ(config.AppName, "korvane");
  EXPECT_EQ(config.LatestURL, "https://" + std::string(UpdateHost()) + "/releases/latest.json");
  EXPECT_EQ(config.CurrentVersion, BuildVersion());
  EXPECT_EQ(config.UserAgent, "korvane/" + std::string(BuildVersion()));
  EXPECT_EQ(config.Platform, "");
  EXPECT_FALSE(config.HTTPClient);
}

TEST_F(UpdateCommandsTest, CheckShowsANewerReleaseInABox) {
  std::string manifest = PublishRelease("new", Sha256Hex("new"));
  term::CapturedOutput out;
  ASSERT_TRUE(RunUpdateCheck(Context::Background(), Checker(manifest), en_));
  std::string url = download_url_;
  // The box carries a download line because the manifest has an entry for this build's platform.
  EXPECT_EQ(out.text(), Line(Prefix::kSuccess, "Update available!") + "\n" +
                            term::RenderBox("Current: v0.4.4\nLatest: v0.5.0\nReleased: 2026-03-01\nDownload: " + url,
                                            {.title = "Update Available", .left_padding = 3, .right_padding = 3}) +
                            "\n" + Line(Prefix::kInfo, "Run 'korvane update apply' to update automatically."));
}

TEST_F(UpdateCommandsTest, CheckBoxWithoutEntryForThisPlatformOrReleaseDate) {
  // The manifest has only another platform's entry and no release date. The box therefore has no
  // download line, and the date shown is that of a default timestamp.
  server_->WriteFile("nodate.json", R"({"version": "v0.5.0", "binaries": {"plan9-mips": {"url": "https://x"}}})");
  term::CapturedOutput out;
  ASSERT_TRUE(RunUpdateCheck(Context::Background(), Checker("nodate.json"), en_));
  // Box width worked out: the widest line, "Released: " plus ten date characters, is 20
  // characters. Three spaces of padding on each side give 26 inner columns, which the top border
  // fills as 4 dashes, the 18-character title, then 4 dashes.
  EXPECT_EQ(out.text(), Line(Prefix::kSuccess, "Update available!") +
                            "\n"
                            "┌──── Update Available ────┐\n"
                            "|   Current: v0.4.4        |\n"
                            "|   Latest: v0.5.0         |\n"
                            "|   Released: 0001-01-01   |\n"
                            "└──────────────────────────┘\n"
                            "\n" +
                            Line(Prefix::kInfo, "Run 'korvane update apply' to update automatically."));
}

// The manifest is outside text: its version and URL are shown with their
// control characters visible.
TEST_F(UpdateCommandsTest, CheckShowsTheManifestsControlsVisible) {
  // The JSON escapes put raw control characters into the version and the URL.
  server_->WriteFile("steering.json", R"({"version": "v0.5.0\u001b[2K\u009b", "released": "2026-03-01T10:00:00Z",)"
                                      R"( "binaries": {")" +
                                          std::string(BuildPlatform()) + R"(": {"url": "https://x/\u0007k"}}})");
  term::CapturedOutput out;
  ASSERT_TRUE(RunUpdateCheck(Context::Background(), Checker("steering.json"), en_));
  EXPECT_THAT(out.text(), HasSubstr("Latest: v0.5.0\\x1b[2K\\u009b"));
  EXPECT_THAT(out.text(), HasSubstr("Download: https://x/\\x07k"));
  EXPECT_THAT(out.text(), Not(HasSubstr("\x1b")));
  EXPECT_THAT(out.text(), Not(HasSubstr("\x07")));
}

// Same version as the checker: a success line and the current version, with no box.
TEST_F(UpdateCommandsTest, CheckWhenUpToDate) {
  term::CapturedOutput out;
  ASSERT_TRUE(RunUpdateCheck(Context::Background(), Checker(WriteManifest("v0.4.4", {})), en_));
  EXPECT_EQ(out.text(), Line(Prefix::kSuccess, "You are running the latest version") +
                            Line(Prefix::kInfo, "Current version: v0.4.4"));
}

TEST_F(UpdateCommandsTest, CheckFailureJoinsTheLocalisedPrefix) {
  Config config = ConfigFor("");
  config.LatestURL = server_->Url("/status/404");
  term::CapturedOutput out;
  auto status = RunUpdateCheck(Context::Background(), CheckerFor(config), en_);
  ASSERT_FALSE(status);
  // The localised wrap prefix comes before the checker's own message, which here starts with the
  // same words.
  EXPECT_EQ(status.error().message(),
            "checking for updates: checking for updates: latest release metadata returned status 404");
  // Only the spinner's failure line is printed; the error itself is left to the caller.
  EXPECT_EQ(out.text(), Line(Prefix::kError, "Update check failed"));
}

// "dev" cannot be compared as a version, so both commands fail in the version comparison. The
// notice after a scan adds no output at all.
TEST_F(UpdateCommandsTest, DevelopmentBuildFailsBothCommandsAndStaysSilentAfterAScan) {
  std::string manifest = WriteManifest("v0.5.0", {});
  term::CapturedOutput out;
  auto check = RunUpdateCheck(Context::Background(), Checker(manifest, "dev"), en_);
  ASSERT_FALSE(check);
  EXPECT_EQ(check.error().message(), "checking for updates: comparing versions: invalid version format");
  auto apply = RunUpdateApply(Context::Background(), Checker(manifest, "dev"), en_);
  ASSERT_FALSE(apply);
  EXPECT_EQ(apply.error().message(), "applying update: comparing versions: invalid version format");
  std::string before = out.text();
  PassiveUpdateCheck(Context::Background(), Checker(manifest, "dev"), en_);
  EXPECT_EQ(out.text(), before);
}

TEST_F(UpdateCommandsTest, ApplyInstallsTheRelease) {
  std::string manifest = PublishRelease("new image", Sha256Hex("new image"));
  term::CapturedOutput out;
  ASSERT_TRUE(RunUpdateApply(Context::Background(), Checker(manifest), en_));
  EXPECT_EQ(out.text(), Line(Prefix::kSuccess, "Updated to v0.5.0!") + "\n" +
                            Line(Prefix::kSuccess,
                                 "Korvane has been updated from v0.4.4 to v0.5.0. Restart to use the new version."));
  // The executable now holds the served image.
  EXPECT_EQ(ReadFile(executable_), "new image");
}

TEST_F(UpdateCommandsTest, ApplyWhenUpToDateDownloadsNothing) {
  std::string manifest = WriteManifest("v0.4.4", {{std::string(BuildPlatform()), {server_->Url("/files/x"), "ab"}}});
  term::CapturedOutput out;
  ASSERT_TRUE(RunUpdateApply(Context::Background(), Checker(manifest), en_));
  EXPECT_EQ(out.text(), Line(Prefix::kSuccess, "You are running the latest version") +
                            Line(Prefix::kInfo, "Current version: v0.4.4"));
  // Being up to date ends before any download, so the binary URL is never requested and its digest
  // is never checked.
  EXPECT_EQ(RequestsTo("/files/x"), 0);
}

TEST_F(UpdateCommandsTest, ApplyWithoutReleaseForThisPlatformWarns) {
  term::CapturedOutput out;
  ASSERT_TRUE(RunUpdateApply(Context::Background(), Checker(WriteManifest("v0.5.0", {})), en_));
  // The spinner failure shows with the error prefix, yet the status is success.
  EXPECT_EQ(out.text(), Line(Prefix::kError, en_.UpdateNoBinary) + Line(Prefix::kWarning, en_.UpdateNoBinaryDetail));
}

TEST_F(UpdateCommandsTest, ApplyChecksumMismatchFailsWithTheLocalisedTextAlone) {
  // The digest belongs to other content, so verification fails.
  std::string manifest = PublishRelease("new image", Sha256Hex("another image"));
  term::CapturedOutput out;
  auto status = RunUpdateApply(Context::Background(), Checker(manifest), en_);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message(), en_.UpdateChecksumDetail);
  // The returned error is the localised text alone and no longer matches the mismatch sentinel.
  EXPECT_FALSE(Is(status.error(), update::ErrChecksumMismatch));
  EXPECT_EQ(out.text(), Line(Prefix::kError, en_.UpdateChecksumFailed));
  EXPECT_EQ(ReadFile(executable_), "old");
}

TEST_F(UpdateCommandsTest, ApplyWithoutChecksumIsAFailure) {
  // An empty checksum is not the mismatch case. It reaches the generic branch, whose wrap keeps
  // ErrMissingChecksum matchable.
  std::string manifest = PublishRelease("new image", "");
  term::CapturedOutput out;
  auto status = RunUpdateApply(Context::Background(), Checker(manifest), en_);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message(), "applying update: release metadata is missing a SHA256 checksum");
  EXPECT_TRUE(Is(status.error(), update::ErrMissingChecksum));
  EXPECT_EQ(out.text(), Line(Prefix::kError, "Update failed"));
}

TEST_F(UpdateCommandsTest, ApplyWithoutWritePermissionPointsToTheDownload) {
  std::string manifest = PublishRelease("new image", Sha256Hex("new image"));
  std::filesystem::permissions(dir_, std::filesystem::perms(0755));
  // The parent stays writable and only bin is read-only, so replacing the executable fails for
  // lack of write permission.
  std::filesystem::permissions(dir_ / "bin", std::filesystem::perms(0555));
  const std::string want = Line(Prefix::kError, en_.UpdateNoWritePermission) +
                           Line(Prefix::kWarning, en_.UpdateNoWriteDetail) +
                           Line(Prefix::kInfo, "Download manually from: " + download_url_);
  // Status and output are checked inside RunUnprivileged, and the output is printed to stderr on a
  // mismatch, since only a bool comes back out.
  bool as_expected = update::testing::RunUnprivileged([&] {
    term::CapturedOutput out;
    bool ok = RunUpdateApply(Context::Background(), Checker(manifest), en_).has_value() && out.text() == want;
    if (!ok) std::fprintf(stderr, "output was:\n%s", out.text().c_str());
    return ok;
  });
  EXPECT_TRUE(as_expected);
  EXPECT_EQ(ReadFile(executable_), "old");
}

TEST_F(UpdateCommandsTest, PassiveNoticeFromAFreshCacheWithoutARequest) {
  std::string manifest = WriteManifest("v0.4.4", {});
  Config config = ConfigFor(manifest);
  std::filesystem::create_directories(config.ConfigDir);
  auto cache = std::filesystem::path(config.ConfigDir) / "update_check.json";
  // A cache checked just now counts as fresh, so the notice comes from it without a request.
  auto now = update::Timestamp::Now().FormatRFC3339Nano().value();
  // The manifest says v0.4.4 but the cache says v0.6.0, so a notice naming v0.6.0 proves the cache
  // was used.
  WriteFile(cache, R"({"checked_at":")" + now + R"(","latest_version":"v0.6.0","download_url":"","released":null})");
  term::CapturedOutput out;
  PassiveUpdateCheck(Context::Background(), CheckerFor(config), en_);
  EXPECT_EQ(out.text(), Notice("Update available: v0.6.0 (current: v0.4.4). Run 'korvane update apply' to update."));

  // A cached version full of control characters is shown escaped in the notice.
  WriteFile(cache, R"({"checked_at":")" + now + R"(","latest_version":"v0.6.0\u001b]0;x\u0007"})");
  term::CapturedOutput steering;
  PassiveUpdateCheck(Context::Background(), CheckerFor(config), en_);
  EXPECT_EQ(steering.text(), Notice("Update available: v0.6.0\\x1b]0;x\\x07 (current: v0.4.4). Run 'korvane "
                                    "update apply' to update."));

  // A cached version equal to the current one prints nothing.
  WriteFile(cache, R"({"checked_at":")" + now + R"(","latest_version":"v0.4.4"})");
  term::CapturedOutput quiet;
  PassiveUpdateCheck(Context::Background(), CheckerFor(config), en_);
  EXPECT_EQ(quiet.text(), "");
  // No request reached the manifest during any of the three calls.
  EXPECT_EQ(RequestsTo("/files/" + manifest), 0);
}

// Without a cache the notice comes from a fresh check: one manifest request, and German text from
// the German template.
TEST_F(UpdateCommandsTest, PassiveNoticeAfterAFreshCheckInGerman) {
  std::string manifest = WriteManifest("v0.5.0", {});
  const locale::Messages de = locale::Get("de");
  term::CapturedOutput out;
  PassiveUpdateCheck(Context::Background(), Checker(manifest), de);
  EXPECT_EQ(out.text(),
            Notice(format::Sprintf(de.PassiveUpdateAvailable, std::vector<format::Arg>{"v0.5.0", "v0.4.4"})));
  EXPECT_EQ(RequestsTo("/files/" + manifest), 1);
}

}  // namespace
}  // namespace korvane::cli
