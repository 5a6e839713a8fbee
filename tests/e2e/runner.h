#ifndef KORVANE_TESTS_E2E_RUNNER_H_
#define KORVANE_TESTS_E2E_RUNNER_H_

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "internal/platform/limits/limits.h"

// Runs the built korvane binary the way a user would, in a sandbox of its
// own: fresh HOME, XDG_CONFIG_HOME and TMPDIR, colour off, no inherited
// environment but PATH and the sanitizer settings, and HTTP(S) proxies that point at a closed loopback
// port so that no run can ever reach a network host.
namespace korvane::e2e {

// Whether korvane runs under a sanitizer, where no memory limit can hold.
inline constexpr bool kSanitized = limits::kSanitizerShadowMemory;

struct Outcome {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Path of the binary under test and of the source tree (set by CMake).
std::filesystem::path KorvaneBinary();
std::filesystem::path SourceDir();
// A fixture file of tests/e2e/testdata.
std::filesystem::path Fixture(const std::string& name);
// The whole content of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Runs `argv` (argv[0] is the program, searched in PATH when it has no
// slash) with exactly `env` in `cwd`, standard input empty. Fails the
// current test (and returns exit code -1) when the child cannot be started,
// dies by a signal or runs longer than five minutes.
// Where the child's standard output goes: its own pipe; the pipe it shares
// with standard error (into `out`, so that their relative order shows); or a
// pseudo-terminal (into `out`, line feeds as the terminal writes them).
enum class Stdout { kPipe, kMergedWithStderr, kTerminal };

// Who runs the child: the test's own user, or "nobody" when the test runs
// as root (who may read and write anything); a test run by another user
// keeps its own, which is unprivileged already.
enum class User { kSelf, kUnprivileged };

Outcome Execute(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                const std::filesystem::path& cwd, Stdout stdout_to = Stdout::kPipe, User user = User::kSelf);

// A program started like Execute does, but in the background: its output
// is collected on a thread of its own until Wait.
class BackgroundRun {
 public:
  BackgroundRun(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                const std::filesystem::path& cwd);
  // Kills it when it still runs.
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  pid_t pid() const { return pid_; }
  struct Ended {
    int wait_status = 0;
    std::string out;
    std::string err;
  };
  // Waits for its end (five minutes at most; then it is killed).
  Ended Wait();

 private:
  pid_t pid_ = -1;
  Ended ended_;
  std::thread reader_;
};

// The running processes (zombies aside) whose environment holds `entry`,
// such as "TMPDIR=/tmp/korvane-e2e-x/tmp": a sandbox's korvane and every
// helper it started.
std::vector<pid_t> ProcessesWithEnvironment(const std::string& entry);
// The running processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent);

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Runs korvane with `args` in the work directory. `env` is added to the
  // sandbox environment (an entry with an empty value is set empty), and the
  // variables named in `unset` are left out of it.
  Outcome Korvane(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                  const std::vector<std::string>& unset = {}) const;
  // The same with standard output sent as `stdout_to` says.
  Outcome KorvaneTo(Stdout stdout_to, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env = {},
                    const std::vector<std::string>& unset = {}) const;

  // Runs korvane as an unprivileged user (User::kUnprivileged), after
  // handing the whole sandbox to that user. It runs a copy of the binary in
  // the sandbox: the build tree may lie where that user cannot reach (a
  // checkout in root's home directory, mode 0700).
  Outcome KorvaneUnprivileged(const std::vector<std::string>& args) const;

  // A copy of the binary under test in the sandbox, made on first use. It
  // carries its PDF reader (the default build), so it reads PDFs too.
  std::filesystem::path KorvaneCopy() const;

  // Runs korvane like Korvane, in a mount namespace of its own after the
  // shell command `mounts` ran there in the work directory (such as "mount
  // --bind -o ro out out"), so that no mount outlives the run. A user
  // namespace comes with it, so no privilege is needed, and root stays root.
  // None when the system offers no such namespaces or refuses the mounts.
  std::optional<Outcome> KorvaneWithMounts(const std::string& mounts, const std::vector<std::string>& args,
                                           const std::map<std::string, std::string>& env = {}) const;

  // Runs another program (pdftotext) with the sandbox environment.
  Outcome Tool(const std::vector<std::string>& argv) const;

  // The sandbox's own directories.
  const std::filesystem::path& work() const { return work_; }
  const std::filesystem::path& tmp() const { return tmp_; }

  // Copies a fixture into the work directory under `name` and returns its
  // path there.
  std::filesystem::path CopyFixture(const std::string& fixture, const std::string& name) const;

  // Stores a fresh update-check cache entry that names `latest_version`,
  // so that the notice after a scan is answered without a request.
  void SeedUpdateCache(const std::string& latest_version) const;

  // Entries of TMPDIR whose name starts with "korvane-tessdata-".
  std::vector<std::string> TessdataDirs() const;
  // The processes that runs in this sandbox left running.
  std::vector<pid_t> Processes() const;

  std::map<std::string, std::string> BaseEnv() const;

  // Runs korvane with `args` under a stack size and an address-space
  // limit, in KiB as `ulimit` takes them. A thread's stack is reserved at
  // its start by the stack size: the limits decide how many threads can
  // start.
  Outcome KorvaneUnderLimits(int stack_kib, int memory_kib, const std::vector<std::string>& args) const;

 private:
  std::filesystem::path root_, home_, config_, tmp_, work_;
};

// Base of the end-to-end tests: one sandbox per test, and after every test
// no "korvane-tessdata-*" directory may be left in its TMPDIR.
class KorvaneTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_THAT(sandbox_.TessdataDirs(), ::testing::IsEmpty()) << "a korvane-tessdata-* directory was left behind";
  }

  Sandbox sandbox_;
};

}  // namespace korvane::e2e

#endif  // KORVANE_TESTS_E2E_RUNNER_H_
