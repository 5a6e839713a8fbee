#include "internal/platform/interrupt/interrupt.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>
#include <thread>

namespace korvane::interrupt {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// How long the clean-up waits for a killed child to be gone before it
// removes the paths the child may still write to.
constexpr auto kChildExitWait = std::chrono::seconds(2);

struct State {
  std::mutex mu;
  std::set<pid_t> groups;
  std::set<std::string> paths;
};

// Plain data, so that a child between fork and exec can read it.
bool installed = false;
sigset_t original_mask;

// Whether this thread holds the clean-up's lock (in a Guard).
thread_local bool holding_lock = false;

// Memory set aside so that the clean-up after an allocation failure can
// allocate the little it needs.
constexpr std::size_t kReserveBytes = 1 << 20;
std::atomic<void*> reserve{nullptr};
std::atomic_flag out_of_memory_seen;

// Never destroyed: the signal thread may use it while the process exits.
State& Shared() {
  static State* state = new State;
  return *state;
}

// The line that an allocation failure writes; never destroyed either.
std::string& OutOfMemoryLine() {
  static std::string* line = new std::string;
  return *line;
}

bool Ignored(int sig) {
  struct sigaction current {};
  return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Waits, up to a bound, until the child has ended, without reaping it: the
// thread that started it reaps it.
void AwaitExit(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kChildExitWait;
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) return;
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Dies by `sig` with its default action, as if it had never been caught.
[[noreturn]] void DieBy(int sig) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(sig, &default_action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  raise(sig);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  _exit(128 + sig);  // not reached: the signal ends the process
}

// The clean-up. The lock is never released: every thread that then wants
// to start a child or make a path waits until the process is gone.
void CleanUp() {
  State& state = Shared();
  if (!holding_lock) state.mu.lock();
  for (pid_t group : state.groups) kill(-group, SIGKILL);
  for (pid_t group : state.groups) AwaitExit(group);
  for (const std::string& path : state.paths) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

[[noreturn]] void EndBy(int sig) {
  CleanUp();
  DieBy(sig);
}

// The new-handler. The first thread to get here ends the program; others
// wait for that, unless they hold the lock that its clean-up needs.
[[noreturn]] void OutOfMemory() {
  if (out_of_memory_seen.test_and_set() && !holding_lock) {
    for (;;) pause();
  }
  std::free(reserve.exchange(nullptr));
  const std::string& line = OutOfMemoryLine();
  for (std::size_t done = 0; done < line.size();) {
    const ssize_t n = write(STDOUT_FILENO, line.data() + done, line.size() - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  CleanUp();
  _exit(1);
}

[[noreturn]] void WaitForSignals(sigset_t set) {
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) == 0) EndBy(sig);
  }
}

}  // namespace

Status Install() {
  Shared();  // made before any signal can need it
  sigset_t blocked, waited;
  sigemptyset(&blocked);
  sigemptyset(&waited);
  sigaddset(&blocked, SIGPIPE);
  for (int sig : kEndingSignals) {
    if (Ignored(sig)) continue;
    sigaddset(&blocked, sig);
    sigaddset(&waited, sig);
  }
  pthread_sigmask(SIG_BLOCK, &blocked, &original_mask);
  installed = true;
  try {
    std::thread(WaitForSignals, waited).detach();
  } catch (const std::system_error& e) {
    installed = false;
    pthread_sigmask(SIG_SETMASK, &original_mask, nullptr);
    return Fail(std::string("starting the thread that waits for signals: ") + e.what());
  }
  return {};
}

void OutputClosed() { EndBy(SIGPIPE); }

void EndOnOutOfMemory(std::string line) {
  OutOfMemoryLine() = std::move(line);
  if (reserve.load() == nullptr) reserve.store(std::malloc(kReserveBytes));
  std::set_new_handler(OutOfMemory);
}

Guard::Guard() : lock_(Shared().mu) { holding_lock = true; }
Guard::~Guard() { holding_lock = false; }

void Guard::AddGroup(pid_t group) {
  // kill(-1) and kill(0) would reach far more than one group.
  if (group > 1) Shared().groups.insert(group);
}
void Guard::RemoveGroup(pid_t group) { Shared().groups.erase(group); }
void Guard::AddPath(const std::string& path) { Shared().paths.insert(path); }
void Guard::RemovePath(const std::string& path) { Shared().paths.erase(path); }

StatusOr<std::string> MakeTempDir(std::string pattern) {
  Guard guard;
  if (mkdtemp(pattern.data()) == nullptr) return Fail(std::strerror(errno));
  guard.AddPath(pattern);
  return pattern;
}

std::error_code RemoveTempDir(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  Guard().RemovePath(path);
  return ec;
}

StatusOr<TempDir> TempDir::Make(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return Fail("cannot create a temporary directory: " + ec.message());
  auto made = MakeTempDir((base / (prefix + "XXXXXX")).string());
  if (!made) return Fail("cannot create a temporary directory in " + base.string() + ": " + made.error().message());
  return TempDir(*made);
}

TempDir::~TempDir() {
  if (!path_.empty()) RemoveTempDir(path_);
}

void RestoreSignalMaskInChild() {
  if (installed) sigprocmask(SIG_SETMASK, &original_mask, nullptr);
}

}  // namespace korvane::interrupt
