/*
 * Tests validateAndDefault and resolved::ensureConfigDir. Each case starts from StartupConfig,
 * which fills only the three required fields and a User-Agent, changes one or two fields, then
 * compares either the resolved settings or the exact error text. Cases that leave ConfigDir empty
 * depend on $XDG_CONFIG_HOME and $HOME, so they set them through ScopedEnv, which puts the
 * previous values back when the test's scope ends. Cases that only check other fields set
 * ConfigDir to "/cfg", so the environment is never consulted.
 */
#include "pkg/update/config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "internal/platform/format/format.h"
#include "pkg/update/internal.h"

namespace korvane::update {
namespace {

using namespace std::chrono_literals;
using ::testing::StartsWith;

// Sets or unsets an environment variable for one test.
class ScopedEnv {
 public:
  // Saves the current value before overwriting it; a null `value` unsets the variable instead.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // Restores the saved value, or unsets the variable when none existed. `name_` is kept as a
  // pointer, so the name passed in must outlive the object.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

Config StartupConfig() {
  return Config{.AppName = "korvane",
                .LatestURL = "https://releases.example.invalid/releases/latest.json",
                .CurrentVersion = "v0.4.4",
                .UserAgent = "korvane/v0.4.4"};
}

// With no optional field given, every default applies, and configDir is $XDG_CONFIG_HOME joined
// with AppName. With no HTTPClient, the manifest and download clients are two separate objects.
TEST(ValidateAndDefaultTest, StartupFieldsGiveTheDefaults) {
  ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
  auto r = validateAndDefault(StartupConfig());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->platform, BuildPlatform());
  EXPECT_EQ(r->devVersion, "dev");
  EXPECT_EQ(r->checkInterval, 24h);
  EXPECT_EQ(r->downloadTimeout, 5min);
  EXPECT_EQ(r->maxLatestJSONSize, 1048576);
  // 300 × 1048576 bytes, the 300 MiB default.
  EXPECT_EQ(r->maxBinarySize, 314572800);
  EXPECT_EQ(r->configDir, "/xdg/config/korvane");
  EXPECT_EQ(r->cacheFile, "update_check.json");
  EXPECT_EQ(r->cachePath(), "/xdg/config/korvane/update_check.json");
  EXPECT_EQ(r->userAgent, "korvane/v0.4.4");
  ASSERT_TRUE(r->metaClient && r->dlClient);
  EXPECT_NE(r->metaClient, r->dlClient);
  EXPECT_TRUE(r->now && r->executable);
}

// The build target's name is checked only on the two Linux targets listed; on any build, a given
// Platform replaces it.
TEST(ValidateAndDefaultTest, PlatformDefaultsToTheBuildTarget) {
#if defined(__linux__) && defined(__x86_64__)
  EXPECT_EQ(BuildPlatform(), "linux-amd64");
#elif defined(__linux__) && defined(__aarch64__)
  EXPECT_EQ(BuildPlatform(), "linux-arm64");
#endif
  Config c = StartupConfig();
  c.ConfigDir = "/cfg";
  c.Platform = "windows-amd64";
  EXPECT_EQ(validateAndDefault(c)->platform, "windows-amd64");
}

// With $XDG_CONFIG_HOME unset, the directory becomes $HOME/.config/AppName. With neither variable
// set, the lookup's error gets the prefix "resolving user config directory: ". A given ConfigDir
// skips the lookup, so it succeeds even then.
TEST(ValidateAndDefaultTest, ConfigDirFallsBackToHomeAndFailsWithoutEither) {
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  {
    ScopedEnv home("HOME", "/home/teacher");
    EXPECT_EQ(validateAndDefault(StartupConfig())->configDir, "/home/teacher/.config/korvane");
  }
  ScopedEnv home("HOME", nullptr);
  auto r = validateAndDefault(StartupConfig());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "resolving user config directory: neither $XDG_CONFIG_HOME nor $HOME are defined");
  Config given = StartupConfig();
  given.ConfigDir = "/somewhere";
  EXPECT_TRUE(validateAndDefault(given));
}

// The last case also sets a negative size, and still only the AppName error is reported: required
// fields are checked before the limits.
TEST(ValidateAndDefaultTest, RequiredFields) {
  const std::pair<void (*)(Config&), const char*> cases[] = {
      {[](Config& c) { c.AppName = ""; }, "update: Config.AppName is required"},
      {[](Config& c) { c.LatestURL = ""; }, "update: Config.LatestURL is required"},
      {[](Config& c) { c.CurrentVersion = ""; }, "update: Config.CurrentVersion is required"},
      {[](Config& c) {
         c.AppName = "";
         c.MaxBinarySize = -1;
       },
       "update: Config.AppName is required"},
  };
  for (auto [change, want] : cases) {
    Config c = StartupConfig();
    c.ConfigDir = "/cfg";
    change(c);
    auto r = validateAndDefault(c);
    ASSERT_FALSE(r) << want;
    EXPECT_EQ(r.error().message(), want);
  }
}

TEST(ValidateAndDefaultTest, AppNameMustBeOnePathComponent) {
  // Rejected names include either slash, the dot entries, a leading or trailing separator and
  // drive-letter prefixes; the name appears in the error in quoted form.
  for (const char* bad : {"a/b", "a\\b", ".", "..", "korvane/", "/korvane", "C:korvane", "c:\\korvane", "k:"}) {
    Config c = StartupConfig();
    c.ConfigDir = "/cfg";
    c.AppName = bad;
    auto r = validateAndDefault(c);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().message(),
              std::string("update: Config.AppName ") + format::Quote(bad) + " must be a single path component");
  }
  // A dot inside a name, or a lone "-", is still a single component.
  for (const char* good : {"korvane", "korvane.app", "-"}) {
    Config c = StartupConfig();
    c.ConfigDir = "/cfg";
    c.AppName = good;
    EXPECT_TRUE(validateAndDefault(c)) << good;
  }
}

// A negative value fails with the field's name, and a zero takes the default. The second part
// shows that given nonzero values and a given CacheFile are kept as they are.
TEST(ValidateAndDefaultTest, NegativeLimitsFailAndZeroOnesTakeTheDefault) {
  const std::pair<void (*)(Config&), const char*> cases[] = {
      {[](Config& c) { c.CheckInterval = -1ns; }, "update: Config.CheckInterval must be >= 0"},
      {[](Config& c) { c.DownloadTimeout = -1s; }, "update: Config.DownloadTimeout must be >= 0"},
      {[](Config& c) { c.MaxLatestJSONSize = -1; }, "update: Config.MaxLatestJSONSize must be >= 0"},
      {[](Config& c) { c.MaxBinarySize = -5; }, "update: Config.MaxBinarySize must be >= 0"},
      {[](Config& c) { c.HTTPTimeout = -1ms; }, "update: Config.HTTPTimeout must be >= 0"},
      // Checked in order: the interval comes before the sizes.
      {[](Config& c) {
         c.MaxBinarySize = -1;
         c.CheckInterval = -1ns;
       },
       "update: Config.CheckInterval must be >= 0"},
  };
  for (auto [change, want] : cases) {
    Config c = StartupConfig();
    c.ConfigDir = "/cfg";
    change(c);
    auto r = validateAndDefault(c);
    ASSERT_FALSE(r) << want;
    EXPECT_EQ(r.error().message(), want);
  }
  Config given = StartupConfig();
  given.ConfigDir = "/cfg";
  given.CheckInterval = 1h;
  given.MaxBinarySize = 10;
  given.CacheFile = "other.json";
  // A client the caller supplies is used unchanged for both the manifest and the download, so both
  // pointers must equal it.
  auto client = secureHTTPClient(1s);
  given.HTTPClient = client;
  auto r = validateAndDefault(given);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->checkInterval, 1h);
  EXPECT_EQ(r->maxBinarySize, 10);
  EXPECT_EQ(r->cachePath(), "/cfg/other.json");
  EXPECT_EQ(r->metaClient, client);
  EXPECT_EQ(r->dlClient, client);
}

TEST(EnsureConfigDirTest, CreatesPrivateDirectoriesAndAcceptsExistingOnes) {
  // The process id in the name keeps parallel runs apart; removing the directory first clears a
  // leftover from an interrupted run.
  auto base = std::filesystem::temp_directory_path() / ("korvane-cfg-" + std::to_string(getpid()));
  std::filesystem::remove_all(base);
  resolved r;
  r.configDir = (base / "a" / "korvane").string();
  ASSERT_TRUE(r.ensureConfigDir());
  struct stat st {};
  ASSERT_EQ(stat(r.configDir.c_str(), &st), 0);
  // Only the permission bits are compared, so the file-type bits in st_mode do not matter.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(r.ensureConfigDir());  // already there

  // A regular file named like a parent makes MkdirAll stop at that file with ENOTDIR, so the
  // message names the file's path after "mkdir ".
  std::ofstream(base / "file") << "x";
  r.configDir = (base / "file" / "korvane").string();
  auto failed = r.ensureConfigDir();
  ASSERT_FALSE(failed);
  EXPECT_THAT(failed.error().message(), StartsWith("creating config directory " + r.configDir + ": mkdir "));
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace korvane::update
