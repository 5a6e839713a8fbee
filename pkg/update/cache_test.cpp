/*
 * Tests the cached update check against the UpdateTest fixture's local server and temporary
 * directory, pinning the clock through Config.Now. They cover the exact bytes and permissions of
 * the stored file and answering from a fresh entry without touching the server. They also cover
 * the inclusive freshness window, entries timed in the future, and the rejection of anything but a
 * small regular file. Further tests keep or replace the file after stale or undecodable entries
 * and cover development builds and an unwritable config directory. ManifestRequests counts server
 * requests for one manifest, which shows whether the cache was used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "pkg/update/checker.h"
#include "pkg/update/internal.h"
#include "pkg/update/test_support.h"

namespace korvane::update {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using testing::ReadFile;
using ::testing::StartsWith;
using testing::UpdateTest;
using testing::WriteFile;

Timestamp At(const char* rfc3339) { return *Timestamp::ParseRFC3339(rfc3339); }

class CheckCachedTest : public UpdateTest {
 protected:
  // A Checker whose clock stands at `now`.
  Checker At(const std::string& manifest, Timestamp now) const {
    // The clock is fixed, so freshness depends only on the timestamps written into the cache.
    Config config = ConfigFor(manifest);
    config.Now = [now] { return now; };
    return CheckerFor(config);
  }
  // Must match where the configs from ConfigFor put the cache, since the tests read and write this
  // file directly.
  std::filesystem::path CacheFile() const { return dir_ / "config" / "korvane" / "update_check.json"; }
  void WriteCache(const std::string& checked_at, const std::string& latest) const {
    std::filesystem::create_directories(CacheFile().parent_path());
    // Writes a raw entry so the test controls checked_at and latest_version; download_url and
    // released are fixed.
    WriteFile(CacheFile(), R"({"checked_at":")" + checked_at + R"(","latest_version":")" + latest +
                               R"(","download_url":"https://dl/k","released":"2026-02-01T00:00:00Z"})");
  }
  // Requests are logged as path, tab and user agent, as the check tests show, so the tab keeps one
  // manifest name from matching a longer one that begins with it.
  int ManifestRequests(const std::string& manifest) const { return RequestsTo("/files/" + manifest + "\t"); }
};

TEST_F(CheckCachedTest, NewerReleaseIsReportedAndStoredInTheFileFormat) {
  std::string manifest = WriteManifest("v0.5.0", {{std::string(BuildPlatform()), {"https://dl/k?a=1&b=<2>", "ab"}}},
                                       "2026-03-01T10:00:00.250+01:00");
  // The clock is in a +02:00 zone, and the stored checked_at keeps that offset and all nine
  // fraction digits.
  auto info =
      At(manifest, ::korvane::update::At("2026-03-02T08:15:30.123456789+02:00")).CheckCached(Context::Background());
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->Available);
  EXPECT_EQ(info->LatestVersion, "v0.5.0");
  EXPECT_EQ(ReadFile(CacheFile()),
            "{\n"
            "  \"checked_at\": \"2026-03-02T08:15:30.123456789+02:00\",\n"
            "  \"latest_version\": \"v0.5.0\",\n"
            "  \"download_url\": \"https://dl/k?a=1\\u0026b=\\u003c2\\u003e\",\n"
            "  \"released\": \"2026-03-01T10:00:00.25+01:00\"\n"
            "}");
  struct stat st {};
  ASSERT_EQ(stat(CacheFile().c_str(), &st), 0);
  // The cache file is written with mode 0600, and its directory is created as 0700 by
  // ensureConfigDir.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(CacheFile().parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(CheckCachedTest, FreshEntryIsAnsweredWithoutARequest) {
  std::string manifest = WriteManifest("v0.4.4", {});
  // The entry was checked one hour before the clock, inside the interval, so the manifest is never
  // fetched.
  WriteCache("2026-03-02T07:00:00+01:00", "v0.6.0");
  auto info = At(manifest, ::korvane::update::At("2026-03-02T08:00:00+01:00")).CheckCached(Context::Background());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->LatestVersion, "v0.6.0");
  EXPECT_EQ(info->DownloadURL, "https://dl/k");
  EXPECT_EQ(info->CurrentVersion, "v0.4.4");
  EXPECT_EQ(ManifestRequests(manifest), 0);
}

TEST_F(CheckCachedTest, FreshEntryThatIsNotNewerOrInvalidGivesNothingAndNoRequest) {
  std::string manifest = WriteManifest("v0.9.0", {});
  // Against the running v0.4.4 the first value is equal, the second older, and "dev" fails the
  // comparison; each gives nothing.
  for (const char* latest : {"v0.4.4", "v0.4.3", "dev"}) {
    WriteCache("2026-03-02T07:00:00Z", latest);
    EXPECT_FALSE(At(manifest, ::korvane::update::At("2026-03-02T08:00:00Z")).CheckCached(Context::Background()))
        << latest;
  }
  EXPECT_EQ(ManifestRequests(manifest), 0);
}

TEST_F(CheckCachedTest, FreshnessEndsExactlyAtTheInterval) {
  WriteCache("2026-03-01T08:00:00Z", "v0.5.0");
  Timestamp day_later = ::korvane::update::At("2026-03-02T08:00:00Z");
  // An empty manifest name is enough here, because loadCache never contacts the server.
  auto cached = loadCache(At("", day_later));
  ASSERT_TRUE(cached.entry);
  EXPECT_TRUE(cached.fresh);
  // One nanosecond more puts the age just past the 24h interval.
  day_later.nanos = 1;
  EXPECT_FALSE(loadCache(At("", day_later)).fresh);
  // A check made just now is fresh; one "made" even a second from now is not.
  EXPECT_TRUE(loadCache(At("", ::korvane::update::At("2026-03-01T08:00:00Z"))).fresh);
  // A checked_at one second after the clock gives a negative age, which is stale.
  EXPECT_FALSE(loadCache(At("", ::korvane::update::At("2026-03-01T07:59:59Z"))).fresh);
  // A clock long before checked_at gives a large negative age, still stale.
  EXPECT_FALSE(loadCache(At("", ::korvane::update::At("2026-02-01T00:00:00Z"))).fresh);
}

TEST_F(CheckCachedTest, FutureEntryIsStaleSoTheServerIsAskedAndTheEntryReplaced) {
  std::string manifest = WriteManifest("v0.4.4", {});
  // A checked_at years after the clock gives a negative age, so the entry is stale despite its
  // newer version, and the server's v0.4.4 replaces it.
  WriteCache("2036-03-01T08:00:00Z", "v0.9.0");
  EXPECT_FALSE(At(manifest, ::korvane::update::At("2026-03-05T08:00:00Z")).CheckCached(Context::Background()));
  EXPECT_EQ(ManifestRequests(manifest), 1);
  EXPECT_THAT(ReadFile(CacheFile()), HasSubstr("\"checked_at\": \"2026-03-05T08:00:00Z\""));
}

// What may sit at the cache's path instead of a small regular file; each is
// no entry, found at once (a FIFO without a writer would block a plain open
// for good, /dev/zero never ends).
TEST_F(CheckCachedTest, AnythingButASmallRegularFileIsNoEntry) {
  const std::string valid = R"({"checked_at":"2026-03-05T07:00:00Z","latest_version":"v0.9.0",)"
                            R"("download_url":"","released":"2026-02-01T00:00:00Z"})";
  // Equal to the default MaxLatestJSONSize, which loadCache uses as its read bound.
  const std::int64_t limit = 1 << 20;  // the manifest's limit
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    bool entry;
  } cases[] = {
      {"fifo", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
      {"link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, false},
      {"directory", [](const auto& p) { std::filesystem::create_directory(p); }, false},
      {"sparse 400 MB file",
       [](const auto& p) {
         WriteFile(p, "");
         // The file is sparse, so its 400 MiB length costs no disk space but still exceeds the
         // bound.
         std::filesystem::resize_file(p, 400 << 20);
       },
       false},
      {"valid entry padded to the limit",
       [&](const auto& p) { WriteFile(p, valid + std::string(limit - valid.size(), ' ')); }, true},
      {"valid entry one byte beyond the limit",
       [&](const auto& p) { WriteFile(p, valid + std::string(limit - valid.size() + 1, ' ')); }, false},
  };
  for (const Case& c : cases) {
    // remove_all also clears a directory or FIFO left by the previous case.
    std::filesystem::remove_all(CacheFile());
    std::filesystem::create_directories(CacheFile().parent_path());
    c.make(CacheFile());
    // The checked_at in valid is one hour before this clock, so a readable entry is also fresh,
    // and entry and fresh are expected to agree.
    const auto cached = loadCache(At("", ::korvane::update::At("2026-03-05T08:00:00Z")));
    EXPECT_EQ(cached.entry.has_value(), c.entry) << c.name;
    EXPECT_EQ(cached.fresh, c.entry) << c.name;
  }
}

TEST_F(CheckCachedTest, StaleEntryAndUnreachableServerKeepTheFile) {
  WriteCache("2026-03-01T08:00:00Z", "v0.5.0");
  std::string before = ReadFile(CacheFile());
  Config config = ConfigFor("");
  // The 503 path makes Check fail, so saveCache is never reached and the stale file stays byte for
  // byte.
  config.LatestURL = server_->Url("/status/503");
  config.Now = [] { return ::korvane::update::At("2026-03-05T08:00:00Z"); };
  EXPECT_FALSE(CheckerFor(config).CheckCached(Context::Background()));
  EXPECT_EQ(ReadFile(CacheFile()), before);
}

TEST_F(CheckCachedTest, StaleEntryIsReplacedEvenWhenNothingIsNewer) {
  std::string manifest = WriteManifest("v0.4.4", {});
  WriteCache("2026-03-01T08:00:00Z", "v0.5.0");
  EXPECT_FALSE(At(manifest, ::korvane::update::At("2026-03-05T08:00:00Z")).CheckCached(Context::Background()));
  EXPECT_EQ(ManifestRequests(manifest), 1);
  EXPECT_THAT(ReadFile(CacheFile()), HasSubstr("\"checked_at\": \"2026-03-05T08:00:00Z\""));
  // The server's version replaces the cached one even though it is not newer than the running one.
  EXPECT_THAT(ReadFile(CacheFile()), HasSubstr("\"latest_version\": \"v0.4.4\""));
}

TEST_F(CheckCachedTest, UndecodableCacheCountsAsAbsentAndIsReplaced) {
  std::string manifest = WriteManifest("v0.5.0", {});
  // Invalid JSON, a number where a time belongs, and a string that is no RFC 3339 time each make
  // DecodeCache fail.
  for (const char* junk : {"not json", R"({"checked_at": 5})", R"({"checked_at": "soon"})"}) {
    std::filesystem::create_directories(CacheFile().parent_path());
    WriteFile(CacheFile(), junk);
    EXPECT_FALSE(loadCache(At("", ::korvane::update::At("2026-03-05T08:00:00Z"))).entry) << junk;
    // v0.5.0 is newer than the running version, so the fresh Check returns an Info, and its entry
    // overwrites the junk.
    EXPECT_TRUE(At(manifest, ::korvane::update::At("2026-03-05T08:00:00Z")).CheckCached(Context::Background()));
    EXPECT_THAT(ReadFile(CacheFile()), StartsWith("{\n  \"checked_at\": \"2026-03-05T08:00:00Z\""));
  }
}

TEST_F(CheckCachedTest, DevelopmentBuildNeitherAsksNorStores) {
  std::string manifest = WriteManifest("v0.5.0", {});
  Config config = ConfigFor(manifest);
  config.CurrentVersion = "dev";
  EXPECT_FALSE(CheckerFor(config).CheckCached(Context::Background()));
  EXPECT_EQ(ManifestRequests(manifest), 0);
  // Not even the config directory is created, since CheckCached returns before saveCache.
  EXPECT_FALSE(std::filesystem::exists(CacheFile().parent_path()));
}

TEST_F(CheckCachedTest, NoticeIsGivenWhenTheCacheCannotBeStored) {
  std::string manifest = WriteManifest("v0.5.0", {});
  // A regular file placed where a parent directory is needed makes creating the config directory
  // fail, so saveCache only logs.
  WriteFile(dir_ / "blocker", "a file where the directory should be");
  Config config = ConfigFor(manifest);
  config.ConfigDir = (dir_ / "blocker" / "korvane").string();
  Checker checker = CheckerFor(config);
  // The check still succeeds; only storing the result fails.
  EXPECT_TRUE(checker.CheckCached(Context::Background()));
  EXPECT_TRUE(checker.CheckCached(Context::Background()));
  EXPECT_EQ(ManifestRequests(manifest), 2);  // nothing stored, so every call asks
}

TEST(CacheRecordTest, EscapesAndRoundTrips) {
  cachedCheck entry{.CheckedAt = At("2026-03-02T08:15:30Z"),
                    .LatestVersion = "v1.0.0\u2028\u2029\x01",
                    .DownloadURL =
                        "a\xff"
                        "b",
                    .Released = Timestamp{}};
  auto bytes = EncodeCache(entry);
  ASSERT_TRUE(bytes);
  EXPECT_THAT(*bytes, HasSubstr(R"("latest_version": "v1.0.0\u2028\u2029\u0001")"));
  EXPECT_THAT(*bytes, HasSubstr("\"download_url\": \"a\xef\xbf\xbd"
                                "b\""));
  EXPECT_THAT(*bytes, HasSubstr(R"("released": "0001-01-01T00:00:00Z")"));
  auto back = DecodeCache(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CheckedAt, entry.CheckedAt);
  EXPECT_EQ(back->Released, Timestamp{});
}

}  // namespace
}  // namespace korvane::update
