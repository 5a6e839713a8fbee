#include "internal/platform/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace korvane::process {
namespace {

using Clock = std::chrono::steady_clock;

// Closes on scope exit; -1 means nothing to close.
struct Fd {
  int fd = -1;
  Fd() = default;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

struct Pipe {
  Fd read;
  Fd write;
};

Status OpenPipe(Pipe& p) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Fail(std::string("creating pipe: ") + std::strerror(errno));
  p.read.fd = fds[0];
  p.write.fd = fds[1];
  return {};
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Writing to a pipe whose reader has gone raises SIGPIPE, which would end
// this process. The signal is blocked on this thread while the child runs,
// and one that became pending is taken back before the mask is restored.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
  }
  ~SigpipeBlock() {
    if (raised_) {
      const timespec zero{};
      sigtimedwait(&set_, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  void Raised() { raised_ = true; }

 private:
  sigset_t set_;
  sigset_t old_;
  bool raised_ = false;
};

int MillisUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Reads what is there; false at end of stream or on error.
bool Drain(int fd, std::string& into) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Waits for the child's exit until the deadline; -1 when it is still running.
pid_t WaitUntil(pid_t pid, int& status, Clock::time_point deadline) {
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done != 0 || Clock::now() >= deadline) return done == 0 ? -1 : done;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string Describe(std::chrono::milliseconds d) {
  return d.count() % 1000 == 0 ? std::to_string(d.count() / 1000) + "s" : std::to_string(d.count()) + "ms";
}

}  // namespace

Result<Outcome> Run(const std::vector<std::string>& argv, std::string_view input, std::chrono::milliseconds timeout) {
  if (argv.empty()) return Fail("running a program: empty argument vector");
  const std::string& name = argv[0];
  Pipe in, out, err;
  for (Pipe* p : {&in, &out, &err}) {
    if (Status s = OpenPipe(*p); !s) return Fail(s.error());
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read.fd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write.fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write.fd, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The child leads a process group of its own, so a time-out also ends
  // the helpers it started (office converters fork a worker).
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, name.c_str(), &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return Fail("starting " + name + ": " + std::strerror(spawned));
  in.read.Close();
  out.write.Close();
  err.write.Close();

  SigpipeBlock sigpipe;
  for (Fd* fd : {&in.write, &out.read, &err.read}) SetNonBlocking(fd->fd);
  if (input.empty()) in.write.Close();

  const Clock::time_point deadline = Clock::now() + timeout;
  Outcome outcome;
  std::size_t written = 0;
  while (out.read.fd >= 0 || err.read.fd >= 0) {
    pollfd fds[3] = {{out.read.fd, POLLIN, 0}, {err.read.fd, POLLIN, 0}, {in.write.fd, POLLOUT, 0}};
    const int ready = poll(fds, 3, MillisUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // time is up (or poll failed): the child is killed below
    if (fds[0].revents != 0 && !Drain(out.read.fd, outcome.out)) out.read.Close();
    if (fds[1].revents != 0 && !Drain(err.read.fd, outcome.err)) err.read.Close();
    if (fds[2].revents != 0) {
      const ssize_t n = write(in.write.fd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno == EPIPE) sigpipe.Raised();
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) in.write.Close();
    }
  }

  int status = 0;
  if (WaitUntil(pid, status, deadline) < 0) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return Fail(name + " did not finish within " + Describe(timeout));
  }
  if (WIFSIGNALED(status)) {
    return Fail(name + " was killed by signal " + std::to_string(WTERMSIG(status)));
  }
  outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

}  // namespace korvane::process
