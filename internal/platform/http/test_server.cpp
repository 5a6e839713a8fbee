#include "internal/platform/http/test_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace korvane::http {
namespace {

// Runs a program to its end; true when it exits with 0.
bool RunQuietly(std::vector<std::string> argv) {
  // The child's output and errors go to /dev/null so that openssl's chatter stays out of the test
  // log. A failed spawn returns false without waiting.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  // A child ended by a signal is not WIFEXITED, so it counts as a failure too.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

StatusOr<std::unique_ptr<TestServer>> TestServer::Start() {
  std::unique_ptr<TestServer> server(new TestServer());
  // mkdtemp rewrites the trailing XXXXXX in place, so afterwards tmpl holds the real directory
  // name.
  std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-https-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return Fail("mkdtemp failed");
  // Set before any later failure: a Fail return destroys `server`, and its destructor then removes
  // this directory.
  server->base_ = tmpl;
  std::filesystem::permissions(tmpl, std::filesystem::perms(0755));  // readable by a dropped-privilege child
  server->ca_file_ = tmpl + "/cert.pem";
  std::string key = tmpl + "/key.pem";
  if (!RunQuietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", key, "-out", server->ca_file_, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"})) {
    return Fail("openssl could not make a test certificate");
  }
  std::string root = tmpl + "/root";
  std::filesystem::create_directory(root);
  std::filesystem::permissions(root, std::filesystem::perms(0755));

  int in[2], out[2];
  // O_CLOEXEC keeps the pipes out of the child except where they are dup2'd onto 0 and 1, and dup2
  // clears that flag on the copy.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return Fail("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<std::string> argv = {KORVANE_TEST_PYTHON, KORVANE_HTTPS_SERVER_SCRIPT, root, server->ca_file_, key};
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  int rc = posix_spawn(&server->pid_, KORVANE_TEST_PYTHON, &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends. With out[1] still open here, fgets would never see
  // end-of-file if the script died before printing.
  close(in[0]);
  close(out[1]);
  // Stored before rc is checked, so the destructor closes it on either path.
  server->stdin_fd_ = in[1];
  if (rc != 0) {
    close(out[0]);
    // Keeps the destructor from waiting on a pid that posix_spawn may have left unset.
    server->pid_ = -1;
    return Fail("cannot start python3");
  }
  std::FILE* from = fdopen(out[0], "r");
  char line[128] = {0};
  bool ok = std::fgets(line, sizeof line, from) != nullptr &&
            std::sscanf(line, "PORTS %d %d", &server->https_port_, &server->http_port_) == 2;
  std::fclose(from);
  // On this failure the destructor still closes stdin and reaps the child; the ports stay 0.
  if (!ok) return Fail("the test server did not start");
  server->dir_ = root;
  return server;
}

TestServer::~TestServer() {
  if (stdin_fd_ >= 0) close(stdin_fd_);  // the script ends when its input closes
  if (pid_ > 0) {
    int status = 0;
    // Blocks until the script has seen its input close and exited.
    waitpid(pid_, &status, 0);
  }
  if (!base_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
}

std::string TestServer::Url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(https_port_) + std::string(path);
}

std::string TestServer::PlainUrl(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(http_port_) + std::string(path);
}

void TestServer::WriteFile(std::string_view name, std::string_view content) const {
  // Replaces any earlier file of that name; a write that fails is not reported.
  std::ofstream(dir_ + "/" + std::string(name), std::ios::binary) << content;
}

std::vector<std::string> TestServer::Requests() const {
  // With no log yet, the stream is not open and the result is empty.
  std::ifstream log(dir_ + "/requests.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

}  // namespace korvane::http
