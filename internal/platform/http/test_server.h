#ifndef KORVANE_INTERNAL_PLATFORM_HTTP_TEST_SERVER_H_
#define KORVANE_INTERNAL_PLATFORM_HTTP_TEST_SERVER_H_

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/errors/errors.h"

namespace korvane::http {

// A local HTTPS server for tests (testdata/https_server.py), with a
// certificate for 127.0.0.1 made for this server alone, and a plain HTTP
// listener beside it. Files written with WriteFile are served under
// "/files/NAME"; see the script for the other routes.
class TestServer {
 public:
  static StatusOr<std::unique_ptr<TestServer>> Start();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // "https://127.0.0.1:PORT" + path, and the same on the plain listener.
  std::string Url(std::string_view path) const;
  std::string PlainUrl(std::string_view path) const;
  // The PEM certificate a client must trust to reach this server.
  const std::string& ca_file() const { return ca_file_; }

  void WriteFile(std::string_view name, std::string_view content) const;
  // "PATH\tUSER-AGENT" of every request so far, in order.
  std::vector<std::string> Requests() const;

 private:
  TestServer() = default;
  std::string base_;  // the temporary directory of certificate and files
  std::string dir_;   // the served files
  std::string ca_file_;
  int https_port_ = 0;
  int http_port_ = 0;
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
};

}  // namespace korvane::http

#endif  // KORVANE_INTERNAL_PLATFORM_HTTP_TEST_SERVER_H_
