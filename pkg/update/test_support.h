#ifndef KORVANE_PKG_UPDATE_TEST_SUPPORT_H_
#define KORVANE_PKG_UPDATE_TEST_SUPPORT_H_

// Shared pieces of the update package's tests: one local HTTPS server per
// test binary and a Config that trusts only its certificate.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "internal/platform/http/test_server.h"
#include "pkg/update/checker.h"
#include "pkg/update/internal.h"

namespace korvane::update::testing {

class UpdateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The settings start-up uses, pointed at `manifest` on the test server,
  // with a config directory of this test's own.
  Config ConfigFor(const std::string& manifest_name) const;
  // A Checker for `config` whose running executable is `executable`.
  static Checker CheckerFor(const Config& config, const std::string& executable = "");

  // Writes a manifest named after the current test and returns its name.
  std::string WriteManifest(const std::string& version, const std::map<std::string, BinaryRelease>& binaries,
                            const std::string& released = "2026-03-01T10:00:00+01:00") const;
  // Number of requests whose path starts with `prefix`.
  static int RequestsTo(const std::string& prefix);
  static std::string TestName();

  static http::TestServer* server_;
  std::filesystem::path dir_;  // this test's own scratch directory
};

std::string Sha256Hex(std::string_view bytes);
// Runs `body` and gives its result; when the tests run as root, who is not
// bound by directory permissions, it runs in a child process as the user
// "nobody" instead.
bool RunUnprivileged(const std::function<bool()>& body);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view content);

}  // namespace korvane::update::testing

#endif  // KORVANE_PKG_UPDATE_TEST_SUPPORT_H_
