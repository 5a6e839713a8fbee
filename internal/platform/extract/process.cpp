/*
 * Runs a program without a shell and returns its standard output, bounded in time and size. Spawn
 * starts the child in its own process group, with standard input from /dev/null and standard
 * output and error on close-on-exec pipes. DrainPipes polls the two read ends until both close,
 * the deadline passes or the output grows too large. RunProgram then kills the group if draining
 * stopped early, reaps the child, and turns the outcome into an error or the output. FindProgram
 * searches PATH separately.
 */
#include "internal/platform/extract/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

// posix_spawnp is handed this process's environment, so the child inherits it.
extern char** environ;

namespace korvane::extract {
namespace {

using Clock = std::chrono::steady_clock;

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Reads errno, so it must be called before anything else can change it.
std::string SystemError(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Leading blank lines and whitespace are skipped, and trailing carriage returns and spaces are
// cut, e.g. "\n  first problem\nsecond" gives "first problem".
std::string FirstLine(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return "";
  text.remove_prefix(start);
  std::string_view line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return std::string(line);
}

// E.g. exit(3) gives "exit status 3", and SIGKILL gives "killed by signal 9".
std::string ExitDescription(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

struct Spawned {
  pid_t pid;
  Fd out;
  Fd err;
};

Result<Spawned> Spawn(const std::vector<std::string>& argv) {
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return Fail(SystemError("pipe"));
  Fd out_read(out_pipe[0]), out_write(out_pipe[1]);
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) return Fail(SystemError("pipe"));
  // The write ends are closed in the parent when Spawn returns, so the read ends reach end-of-file
  // once the child and every helper holding its pipes have exited.
  Fd err_read(err_pipe[0]), err_write(err_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so that a time-out ends its helpers too.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);

  // The pointers point into argv's strings, which must outlive the spawn call.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // posix_spawnp returns its error code rather than setting errno, hence strerror(rc).
  if (rc != 0) return Fail("cannot start " + argv[0] + ": " + std::strerror(rc));
  return Spawned{pid, std::move(out_read), std::move(err_read)};
}

enum class Drain { kDone, kTimedOut, kTooLarge };

// Reads both pipes until they close, the deadline passes or standard output
// grows past `max_output`.
Drain DrainPipes(Spawned& child, Clock::time_point deadline, std::size_t max_output,
                 std::string& out, std::string& err) {
  char buf[65536];
  // A closed pipe holds -1, which poll ignores, so the loop ends only when both have closed.
  while (child.out.get() >= 0 || child.err.get() >= 0) {
    // The time left is recomputed on each pass, so the total wait never passes the deadline; under
    // 1 ms left counts as timed out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return Drain::kTimedOut;
    pollfd fds[2] = {{child.out.get(), POLLIN, 0}, {child.err.get(), POLLIN, 0}};
    int n = ::poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return Drain::kTimedOut;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      Fd& fd = i == 0 ? child.out : child.err;
      ssize_t got = ::read(fd.get(), buf, sizeof buf);
      // A hang-up also wakes poll, and the read of 0 bytes then closes that pipe.
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        fd.Close();
        continue;
      }
      std::string& sink = i == 0 ? out : err;
      // Standard error is only read for its first line; keep a little.
      if (i == 1 && sink.size() > 65536) continue;
      sink.append(buf, static_cast<std::size_t>(got));
      // E.g. with a 1 MiB cap, the first read that takes the output past 1,048,576 bytes stops
      // draining, so the output can overshoot by up to one 64 KiB chunk.
      if (i == 0 && sink.size() > max_output) return Drain::kTooLarge;
    }
  }
  return Drain::kDone;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    std::string_view dir = dirs.substr(0, dirs.find(':'));
    // Clamped so that the last entry, which has no colon after it, empties the list instead of
    // running past its end.
    dirs.remove_prefix(std::min(dirs.size(), dir.size() + 1));
    // An empty entry is skipped, not taken as the current directory.
    if (dir.empty()) continue;
    std::string candidate = std::string(dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

Result<std::string> RunProgram(const std::vector<std::string>& argv,
                               std::chrono::milliseconds time_limit, std::size_t max_output) {
  auto child = Spawn(argv);
  if (!child) return Fail(child.error());
  std::string out, err;
  Drain drained = DrainPipes(*child, Clock::now() + time_limit, max_output, out, err);
  // A negative pid signals the whole process group made at spawn, e.g. the background sleep in
  // `sleep 30 & sleep 30`, so the waitpid below does not block on it.
  if (drained != Drain::kDone) ::kill(-child->pid, SIGKILL);
  int status = 0;
  // The child is reaped on every path, retrying when a signal interrupts the wait.
  while (::waitpid(child->pid, &status, 0) < 0 && errno == EINTR) {
  }
  const std::string& name = argv[0];
  switch (drained) {
    case Drain::kTimedOut:
      // Whole seconds, rounded down: a 300 ms limit reports "0 s".
      return Fail(name + " did not finish within " + std::to_string(time_limit.count() / 1000) +
                  " s");
    case Drain::kTooLarge:
      return Fail(name + " wrote more than " + std::to_string(max_output >> 20) + " MiB");
    case Drain::kDone:
      break;
  }
  // A non-zero exit or death by signal, e.g. "sh failed (exit status 3): first problem".
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string line = FirstLine(err);
    return Fail(name + " failed (" + ExitDescription(status) + ")" +
                (line.empty() ? "" : ": " + line));
  }
  return out;
}

}  // namespace korvane::extract
