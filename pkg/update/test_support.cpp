/*
 * Provides the gtest fixture for the update package's tests, plus a few free helpers.
 * SetUpTestSuite starts one HTTPS test server per test binary and keeps it in the static server_
 * until TearDownTestSuite. Each test's SetUp requires that server and makes a fresh scratch
 * directory. ConfigFor points a Config at a manifest that WriteManifest has served, CheckerFor
 * turns that Config into a Checker with a fixed executable path, and RequestsTo counts the
 * server's logged requests. The free functions hash bytes, run code without root rights, and read
 * or write whole files.
 */
#include "pkg/update/test_support.h"

#include <grp.h>
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "pkg/update/json_codec.h"

namespace korvane::update::testing {

http::TestServer* UpdateTest::server_ = nullptr;

void UpdateTest::SetUpTestSuite() {
  // A second call reuses the running server instead of starting and leaking another.
  if (server_ != nullptr) return;
  auto started = http::TestServer::Start();
  ASSERT_TRUE(started) << started.error().message();
  // Takes the server out of the owning pointer that Start returned; TearDownTestSuite deletes it.
  server_ = started->release();
}

void UpdateTest::TearDownTestSuite() {
  delete server_;
  server_ = nullptr;
}

void UpdateTest::SetUp() {
  ASSERT_NE(server_, nullptr);
  // The process id keeps concurrent test binaries apart and the test name keeps tests apart;
  // remove_all clears whatever an earlier aborted run left behind.
  dir_ = std::filesystem::temp_directory_path() / ("korvane-update-" + std::to_string(getpid()) + "-" + TestName());
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void UpdateTest::TearDown() {
  std::error_code ec;
  // Gives the owner full rights back first, since a test may have locked the directory and
  // remove_all would then fail. The error_code overloads keep teardown from throwing.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
}

std::string UpdateTest::TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

Config UpdateTest::ConfigFor(const std::string& manifest_name) const {
  return Config{.AppName = "korvane",
                .LatestURL = server_->Url("/files/" + manifest_name),
                .CurrentVersion = "v0.4.4",
                .UserAgent = "korvane/v0.4.4",
                .HTTPClient = secureHTTPClient(std::chrono::seconds(10), server_->ca_file()),
                .ConfigDir = (dir_ / "config" / "korvane").string()};
}

Checker UpdateTest::CheckerFor(const Config& config, const std::string& executable) {
  // Fills in the defaults; the executable lookup is then replaced by one that yields `executable`
  // every time.
  auto cfg = validateAndDefault(config);
  EXPECT_TRUE(cfg) << cfg.error().message();
  cfg->executable = [executable]() -> StatusOr<std::string> { return executable; };
  return Checker(std::move(*cfg));
}

std::string UpdateTest::WriteManifest(const std::string& version, const std::map<std::string, BinaryRelease>& binaries,
                                      const std::string& released) const {
  json::Json manifest = json::Json::object();
  manifest["version"] = version;
  manifest["released"] = released;
  manifest["binaries"] = json::Json::object();
  for (const auto& [platform, binary] : binaries) {
    manifest["binaries"][platform] = {{"url", binary.URL}, {"sha256", binary.SHA256}};
  }
  std::string name = TestName() + ".json";
  server_->WriteFile(name, manifest.dump());
  return name;
}

int UpdateTest::RequestsTo(const std::string& prefix) {
  int n = 0;
  // starts_with gives a bool, which adds 0 or 1 for each logged request line.
  for (const auto& line : server_->Requests()) n += line.starts_with(prefix);
  return n;
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // For SHA-256, length comes back as 32; each byte becomes two lowercase hex digits, 64
  // characters in all.
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  char buf[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    hex += buf;
  }
  return hex;
}

bool RunUnprivileged(const std::function<bool()>& body) {
  // Only root is moved to a child; any other user is already bound by permissions, so body runs in
  // this process.
  if (geteuid() != 0) return body();
  pid_t pid = fork();
  if (pid == 0) {
    // Supplementary groups and the group are dropped before the user, because after setuid they
    // could no longer be changed. Any failing step makes the child exit with 1.
    bool ok = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 && body();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // True only for a normal exit with code 0, so a child killed by a signal counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace korvane::update::testing
