/*
 * These tests drive Checker::Apply end to end against the fixture's test server. Each one starts
 * with an old image at dir_/bin/korvane, mode 0755, and publishes a manifest for v0.5.0 through
 * Publish. Some pass the image through special server routes for missing lengths, failing
 * statuses, redirects or stalls. A test then checks the returned Info and error message, the
 * executable's content and mode, and that no temporary file is left beside it. The manifests for
 * v0.4.4 count as up to date, and requests carry "korvane/v0.4.4".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pkg/update/checker.h"
#include "pkg/update/internal.h"
#include "pkg/update/test_support.h"

namespace korvane::update {
namespace {

using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunUnprivileged;
using testing::Sha256Hex;
using ::testing::StartsWith;
using testing::UpdateTest;
using testing::WriteFile;

// The two images differ in content and length, so reading the executable shows which one is
// installed.
const std::string kOldImage = "#!old image\n";
const std::string kNewImage = "#!new image, a little longer\n";

class ApplyTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    std::filesystem::create_directories(dir_ / "bin");
    executable_ = dir_ / "bin" / "korvane";
    WriteFile(executable_, kOldImage);
    std::filesystem::permissions(executable_, std::filesystem::perms(0755));
  }

  // Publishes `image` under the test's name and a manifest for v0.5.0 that
  // points this platform at `url_path` (default: the image) with `sha256`.
  std::string Publish(const std::string& image, const std::string& sha256, std::string url_path = "") {
    std::string name = TestName() + ".bin";
    server_->WriteFile(name, image);
    // An explicit url_path sends the download through one of the server's special routes instead
    // of the plain file.
    if (url_path.empty()) url_path = "/files/" + name;
    download_url_ = server_->Url(url_path);
    return WriteManifest("v0.5.0", {{std::string(BuildPlatform()), {download_url_, sha256}}});
  }

  ApplyResult ApplyWith(const std::string& manifest, std::int64_t max_binary = 0) const {
    Config config = ConfigFor(manifest);
    config.MaxBinarySize = max_binary;
    return CheckerFor(config, executable_.string()).Apply(Context::Background());
  }

  // Counts requests for this test's image, plus any under the /nolength/ route.
  int Downloads() const { return RequestsTo("/files/" + TestName() + ".bin") + RequestsTo("/nolength/"); }

  // Only the executable is left in its directory: no temporary file.
  void ExpectDirectoryClean() const {
    // One entry means only the executable is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "bin"), {}), 1);
  }

  std::filesystem::path executable_;
  std::string download_url_;
};

TEST_F(ApplyTest, ReplacesTheExecutable) {
  auto result = ApplyWith(Publish(kNewImage, Sha256Hex(kNewImage)));
  ASSERT_FALSE(result.err) << result.err->message();
  ASSERT_TRUE(result.info);
  EXPECT_EQ(result.info->LatestVersion, "v0.5.0");
  EXPECT_EQ(result.info->DownloadURL, download_url_);
  EXPECT_EQ(ReadFile(executable_), kNewImage);
  struct stat st {};
  ASSERT_EQ(stat(executable_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  ExpectDirectoryClean();
  EXPECT_THAT(server_->Requests().back(), HasSubstr("\tkorvane/v0.4.4"));
}

// A leftover of an interrupted update neither blocks the replacement nor
// lends the new executable its mode.
TEST_F(ApplyTest, NewExecutableKeepsTheExecutablesModeBesideALeftover) {
  const auto leftover = dir_ / "bin" / ".korvane.new";
  WriteFile(leftover, "half an image");
  std::filesystem::permissions(leftover, std::filesystem::perms(0600));
  // The test expects the executable's 0750 to survive, although Apply passes 0755 to ReplaceFile
  // and a 0600 file sits beside it.
  std::filesystem::permissions(executable_, std::filesystem::perms(0750));
  auto result = ApplyWith(Publish(kNewImage, Sha256Hex(kNewImage)));
  ASSERT_FALSE(result.err) << result.err->message();
  EXPECT_EQ(ReadFile(executable_), kNewImage);
  struct stat st {};
  ASSERT_EQ(stat(executable_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  EXPECT_EQ(ReadFile(leftover), "half an image");
}

TEST_F(ApplyTest, ReplacesTheFileBehindASymbolicLink) {
  auto link = dir_ / "korvane-link";
  // The link lives outside bin, so the directory check below still expects one entry.
  std::filesystem::create_symlink(executable_, link);
  Config config = ConfigFor(Publish(kNewImage, Sha256Hex(kNewImage)));
  auto result = CheckerFor(config, link.string()).Apply(Context::Background());
  ASSERT_FALSE(result.err) << result.err->message();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), executable_);
  EXPECT_EQ(ReadFile(executable_), kNewImage);
  ExpectDirectoryClean();
}

TEST_F(ApplyTest, UpperCaseDigestMatches) {
  std::string digest = Sha256Hex(kNewImage);
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto result = ApplyWith(Publish(kNewImage, digest));
  ASSERT_FALSE(result.err) << result.err->message();
  EXPECT_EQ(ReadFile(executable_), kNewImage);
}

TEST_F(ApplyTest, ChecksumMismatchLeavesTheExecutableUntouched) {
  const std::string wrong = Sha256Hex("something else");
  // The spaced digest differs only by length; the message repeats it verbatim, spaces included.
  std::string spaced = " ";
  spaced.append(Sha256Hex(kNewImage)).append(" ");
  for (const std::string& manifest_digest : {wrong, spaced}) {
    auto result = ApplyWith(Publish(kNewImage, manifest_digest));
    ASSERT_TRUE(result.err);
    EXPECT_TRUE(Is(*result.err, ErrChecksumMismatch));
    EXPECT_EQ(result.err->message(), "checksum mismatch \u2014 download may be corrupted: expected " + manifest_digest +
                                         ", got " + Sha256Hex(kNewImage));
    EXPECT_EQ(ReadFile(executable_), kOldImage);
    ExpectDirectoryClean();
  }
}

TEST_F(ApplyTest, UpToDateDownloadsNothing) {
  // The version equals the running one, so the URL in the manifest is never requested and no
  // DownloadURL is reported.
  std::string manifest = WriteManifest("v0.4.4", {{std::string(BuildPlatform()), {server_->Url("/files/x"), "ab"}}});
  auto result = ApplyWith(manifest);
  ASSERT_TRUE(result.err && result.info);
  EXPECT_TRUE(Is(*result.err, ErrAlreadyUpToDate));
  EXPECT_EQ(result.info->DownloadURL, "");
  EXPECT_EQ(RequestsTo("/files/x"), 0);
}

TEST_F(ApplyTest, NoEntryForThisPlatform) {
  // The only entry is for a platform other than BuildPlatform, so no binary matches.
  auto result = ApplyWith(WriteManifest("v0.5.0", {{"plan9-mips", {"https://x", "ab"}}}));
  ASSERT_TRUE(result.err && result.info);
  EXPECT_TRUE(Is(*result.err, ErrNoBinary));
  EXPECT_EQ(result.info->DownloadURL, "");
}

TEST_F(ApplyTest, MissingChecksumDownloadsNothing) {
  // An empty digest stops Apply before the download, yet the URL is already reported.
  auto result = ApplyWith(Publish(kNewImage, ""));
  ASSERT_TRUE(result.err && result.info);
  EXPECT_TRUE(Is(*result.err, ErrMissingChecksum));
  EXPECT_EQ(result.info->DownloadURL, download_url_);
  EXPECT_EQ(Downloads(), 0);
}

TEST_F(ApplyTest, ManifestAndVersionFailuresComeWithoutInfo) {
  Config config = ConfigFor("");
  config.LatestURL = server_->Url("/status/404");
  auto result = CheckerFor(config, executable_.string()).Apply(Context::Background());
  ASSERT_TRUE(result.err);
  EXPECT_FALSE(result.info);
  // These failures come before InfoFrom, so no Info is returned.
  EXPECT_EQ(result.err->message(), "checking for updates: latest release metadata returned status 404");

  // "dev" cannot be parsed as a version.
  result = ApplyWith(WriteManifest("dev", {}));
  ASSERT_TRUE(result.err);
  EXPECT_FALSE(result.info);
  EXPECT_TRUE(Is(*result.err, ErrInvalidVersion));
  EXPECT_EQ(result.err->message(), "comparing versions: invalid version format");
}

TEST_F(ApplyTest, DeclaredLengthOverTheLimitIsRefusedBeforeReading) {
  const std::string image(101, 'x');
  // The declared length is 101 and the limit is 100, so the message names both numbers.
  auto result = ApplyWith(Publish(image, Sha256Hex(image)), 100);
  ASSERT_TRUE(result.err);
  EXPECT_TRUE(Is(*result.err, ErrDownloadTooLarge));
  EXPECT_EQ(result.err->message(), "download exceeds maximum allowed size: 101 bytes (max 100)");
  EXPECT_EQ(ReadFile(executable_), kOldImage);
}

TEST_F(ApplyTest, UndeclaredLengthIsCutOneByteOverTheLimit) {
  const std::string image(101, 'x');
  std::string name = TestName() + ".bin";
  auto result = ApplyWith(Publish(image, Sha256Hex(image), "/nolength/files/" + name), 100);
  ASSERT_TRUE(result.err);
  EXPECT_TRUE(Is(*result.err, ErrDownloadTooLarge));
  // The message without a byte count comes from the body-size check in downloadBinary.
  EXPECT_EQ(result.err->message(), "download exceeds maximum allowed size: max 100 bytes");
  EXPECT_EQ(ReadFile(executable_), kOldImage);
}

TEST_F(ApplyTest, BodyOfExactlyTheLimitIsInstalled) {
  const std::string image(100, 'y');
  for (const char* route : {"/files/", "/nolength/files/"}) {
    // The executable is reset to the old image on each pass, so the content check shows that this
    // pass installed the new one.
    WriteFile(executable_, kOldImage);
    auto result = ApplyWith(Publish(image, Sha256Hex(image), route + TestName() + ".bin"), 100);
    ASSERT_FALSE(result.err) << route << ": " << result.err->message();
    EXPECT_EQ(ReadFile(executable_), image) << route;
  }
}

TEST_F(ApplyTest, DownloadFailures) {
  std::string name = TestName() + ".bin";
  auto result = ApplyWith(Publish(kNewImage, Sha256Hex(kNewImage), "/to-http/files/" + name));
  ASSERT_TRUE(result.err);
  // The error comes without a wrapping label, and Info still carries the manifest's URL.
  EXPECT_EQ(result.err->message(), "insecure redirect refused (https \u2192 http downgrade)");
  EXPECT_EQ(result.info->DownloadURL, download_url_);

  // A URL without a scheme or host fails already when the request is built.
  auto manifest = WriteManifest("v0.5.0", {{std::string(BuildPlatform()), {"korvane.bin", Sha256Hex(kNewImage)}}});
  result = ApplyWith(manifest);
  ASSERT_TRUE(result.err);
  EXPECT_THAT(result.err->message(), StartsWith("creating download request: parse \"korvane.bin\": "));

  result = ApplyWith(Publish(kNewImage, Sha256Hex(kNewImage), "/status/404"));
  ASSERT_TRUE(result.err);
  EXPECT_EQ(result.err->message(), "download returned status 404");

  // A failure while sending is labelled "downloading binary".
  result = ApplyWith(Publish(kNewImage, Sha256Hex(kNewImage), "/redirect/10/files/" + name));
  ASSERT_TRUE(result.err);
  EXPECT_THAT(result.err->message(), StartsWith("downloading binary: Get \""));
  EXPECT_EQ(ReadFile(executable_), kOldImage);
}

TEST_F(ApplyTest, DownloadThatStallsRunsIntoTheDownloadTimeLimit) {
  Config config = ConfigFor(Publish(kNewImage, Sha256Hex(kNewImage), "/stall"));
  config.DownloadTimeout = std::chrono::seconds(2);  // ample for the handshake
  auto result = CheckerFor(config, executable_.string()).Apply(Context::Background());
  ASSERT_TRUE(result.err);
  // The deadline is hit while the body is read, so the error comes from the body-read check.
  EXPECT_EQ(result.err->message(), "reading download: context deadline exceeded");
  EXPECT_EQ(ReadFile(executable_), kOldImage);
}

TEST_F(ApplyTest, ReplacementFailureThatIsNotAboutPermission) {
  // A path that does not resolve is used as it is; writing beside it fails.
  auto target = dir_ / "gone" / "korvane";
  Config config = ConfigFor(Publish(kNewImage, Sha256Hex(kNewImage)));
  auto result = CheckerFor(config, target.string()).Apply(Context::Background());
  ASSERT_TRUE(result.err);
  EXPECT_EQ(result.err->message(), "applying update: creating temp file: createtemp " +
                                       (dir_ / "gone" / ".tmp-*").string() + ": no such file or directory");
}

TEST_F(ApplyTest, DirectoryWithoutWritePermission) {
  std::string manifest = Publish(kNewImage, Sha256Hex(kNewImage));
  std::filesystem::permissions(dir_, std::filesystem::perms(0755));
  // The bin directory is made read-only, while its parent stays 0755 so the executable is still
  // reachable.
  std::filesystem::permissions(dir_ / "bin", std::filesystem::perms(0555));
  // The check runs inside RunUnprivileged and reports through its return value. When it fails, it
  // prints what Apply returned.
  bool as_expected = RunUnprivileged([&] {
    auto result = ApplyWith(manifest);
    bool ok =
        result.err && Is(*result.err, ErrNoWritePermission) && result.info && result.info->DownloadURL == download_url_;
    if (!ok) std::fprintf(stderr, "apply gave: %s\n", result.err ? result.err->message().c_str() : "success");
    return ok;
  });
  EXPECT_TRUE(as_expected);
  EXPECT_EQ(ReadFile(executable_), kOldImage);
  ExpectDirectoryClean();
}

TEST(IsPermissionErrorTest, LooksForTheSystemsWords) {
  EXPECT_FALSE(isPermissionError(std::nullopt));
  EXPECT_TRUE(isPermissionError(Error("open /x/.k.new: permission denied")));
  EXPECT_TRUE(isPermissionError(Error("rename: Access is denied.")));
  EXPECT_TRUE(isPermissionError(Error("unlink /x: operation not permitted")));
  // The match is case-sensitive, so "Permission denied" with a capital letter is not recognized.
  EXPECT_FALSE(isPermissionError(Error("Permission denied")));  // letter case counts
  EXPECT_FALSE(isPermissionError(Error("no space left on device")));
}

}  // namespace
}  // namespace korvane::update
