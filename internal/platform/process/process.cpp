#include "internal/platform/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <shared_mutex>
#include <thread>

#include "internal/platform/fileio/fileio.h"
#include "internal/platform/interrupt/interrupt.h"

extern char** environ;

namespace korvane::process {

const Error kTimedOut = Error::Sentinel("timed out");
const Error kOutOfMemory = Error::Sentinel("out of memory");

namespace {

using Clock = std::chrono::steady_clock;

using fileio::Fd;

struct Pipe {
  Fd read;
  Fd write;
};

Status OpenPipe(Pipe& p) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Fail(std::string("creating pipe: ") + std::strerror(errno));
  p.read.Reset(fds[0]);
  p.write.Reset(fds[1]);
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

std::string Describe(std::chrono::milliseconds d) {
  return d.count() % 1000 == 0 ? std::to_string(d.count() / 1000) + "s" : std::to_string(d.count()) + "ms";
}

// Everything the child needs, prepared before fork: between fork and exec
// the copy of this multi-threaded process may make async-signal-safe calls
// only, so nothing is allocated there.
struct ChildPlan {
  const char* path;
  char* const* argv;
  char* const* envp;
  int stdio[3];  // become standard input, output and error
  int status;    // close-on-exec pipe that carries errno when the start fails
  pid_t parent;
  std::uint64_t address_space;
  std::uint64_t data;
};

[[noreturn]] void FailStart(int status) {
  const int err = errno;
  (void)!write(status, &err, sizeof err);
  _exit(127);
}

bool SetLimit(int resource, std::uint64_t bytes) {
  if (bytes == 0) return true;
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  return setrlimit(resource, &limit) == 0;
}

// The start of every child: a process group of its own, death with the
// parent, the signal mask the program started with and the memory limits
// (0: none). False when a limit cannot be set.
bool EnterChild(pid_t parent, std::uint64_t address_space, std::uint64_t data) {
  setpgid(0, 0);
  // The death signal comes when the thread that forked ends. That thread
  // waits in Run until the child is reaped, so only the end of the whole
  // process sends it; getppid catches a parent that ended before prctl.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
  interrupt::RestoreSignalMaskInChild();
  return SetLimit(RLIMIT_AS, address_space) && SetLimit(RLIMIT_DATA, data);
}

[[noreturn]] void BecomeChild(const ChildPlan& plan) {
  if (!EnterChild(plan.parent, plan.address_space, plan.data)) FailStart(plan.status);
  for (int target = 0; target < 3; ++target) {
    const int fd = plan.stdio[target];
    // dup2 onto itself would keep the close-on-exec flag.
    if (fd == target ? fcntl(fd, F_SETFD, 0) != 0 : dup2(fd, target) < 0) FailStart(plan.status);
  }
  execve(plan.path, plan.argv, plan.envp);
  FailStart(plan.status);
}

// The data (VmData) that this process holds, in bytes; 0 when unknown.
// Read into the stack: it serves a forked copy, before its limits.
std::uint64_t DataHeld() {
  char status[8192];
  const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const ssize_t n = read(fd, status, sizeof status - 1);
  close(fd);
  if (n <= 0) return 0;
  status[n] = '\0';
  const char* line = std::strstr(status, "\nVmData:");
  if (line == nullptr) return 0;
  return std::strtoull(line + std::strlen("\nVmData:"), nullptr, 10) * 1024;  // in kB
}

// The exit code of a forked copy in which an allocation failed.
constexpr int kOutOfMemoryExit = 125;

[[noreturn]] void ForkedOutOfMemory() { _exit(kOutOfMemoryExit); }

// `in` becomes standard input; -1: /dev/null.
[[noreturn]] void BecomeForked(pid_t parent, const Limits& limits, int in, int out, int err,
                               const std::function<int()>& work) {
  const std::uint64_t data = limits.data == 0 ? 0 : DataHeld() + limits.data;
  if (!EnterChild(parent, limits.address_space, data)) _exit(127);
  // Not the program's own handler: its clean-up belongs to the parent.
  std::set_new_handler(ForkedOutOfMemory);
  if (in < 0) in = open("/dev/null", O_RDONLY);
  if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
    _exit(127);
  }
  // Nothing is executed to close the rest: a pipe's end held here would
  // keep its reader from seeing the end of another copy.
  close_range(3, ~0U, 0);
  try {
    _exit(work());
  } catch (...) {
    _exit(127);
  }
}

// Shared by the ForkHolds, taken whole by every fork.
std::shared_mutex& ForkGate() {
  static std::shared_mutex* gate = new std::shared_mutex;  // never destroyed: a hold may outlive main
  return *gate;
}

// A started child, recorded for the interrupt clean-up until it is reaped.
// One that is dropped unreaped is killed with its group first.
class Child {
 public:
  // Forks; the child runs `become`, which never returns.
  template <typename Become>
  static StatusOr<Child> Start(const Become& become) {
    const std::unique_lock no_holds(ForkGate());
    interrupt::Guard guard;
    const pid_t pid = fork();
    if (pid == 0) become();
    if (pid < 0) return Fail(std::strerror(errno));
    setpgid(pid, pid);  // the child does so too; whichever comes first
    guard.AddGroup(pid);
    return Child(pid);
  }
  Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  Child& operator=(Child&&) = delete;
  ~Child() {
    if (pid_ <= 0) return;
    Kill();
    Reap();
  }

  // Whether it has ended by `deadline`; it is not reaped yet, so its pid
  // and group cannot be taken by another process meanwhile.
  bool EndsBy(Clock::time_point deadline) const {
    for (;;) {
      siginfo_t info{};
      const int rc = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
      if ((rc == 0 && info.si_pid != 0) || (rc != 0 && errno != EINTR)) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void Kill() const { kill(-pid_, SIGKILL); }
  // Forgets it and gives its wait status.
  int Reap() {
    interrupt::Guard().RemoveGroup(pid_);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  explicit Child(pid_t pid) : pid_(pid) {}
  pid_t pid_;
};

// Feeds `input` to the child (`in` may be closed already), collects what it
// writes on `out` and `err` into `outcome`, and reaps it: its wait status,
// or an error that Is kTimedOut when it outlived the time limit and was
// killed.
StatusOr<int> Collect(Child& child, Fd& in, Fd& out, Fd& err, std::string_view input, const Limits& limits,
                      const std::string& name, Outcome& outcome) {
  SigpipeBlock sigpipe;
  for (Fd* fd : {&in, &out, &err}) {
    if (fd->is_open()) SetNonBlocking(fd->get());
  }
  if (input.empty()) in.Reset();

  const Clock::time_point deadline = Clock::now() + limits.time;
  std::size_t written = 0;
  while (out.is_open() || err.is_open()) {
    pollfd fds[3] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}, {in.get(), POLLOUT, 0}};
    const int ready = poll(fds, 3, MillisUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // time is up (or poll failed): the child is killed below
    if (fds[0].revents != 0 && !Drain(out.get(), outcome.out)) out.Reset();
    if (fds[1].revents != 0 && !Drain(err.get(), outcome.err)) err.Reset();
    if (fds[2].revents != 0) {
      const ssize_t n = write(in.get(), input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno == EPIPE) sigpipe.Raised();
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) in.Reset();
    }
  }

  if (!child.EndsBy(deadline)) {
    child.Kill();
    child.Reap();
    return Fail(Error(name + " did not finish within " + Describe(limits.time), kTimedOut));
  }
  return child.Reap();
}

// How a forked copy ended, from its wait status and what it wrote.
StatusOr<Forked> HowItEnded(const std::string& name, int wait_status, std::string out, std::string err) {
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == kOutOfMemoryExit) {
    return Fail(Error(name + " ran out of memory", kOutOfMemory));
  }
  Forked forked{.out = std::move(out), .err = std::move(err)};
  if (WIFSIGNALED(wait_status)) {
    forked.signal = WTERMSIG(wait_status);
  } else {
    forked.exit_code = WEXITSTATUS(wait_status);
  }
  return forked;
}

// Reads exactly `size` bytes; false at the end of the stream or on error.
bool ReadFull(int fd, char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t n = read(fd, into, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A message on a pipe: its length (8 bytes, this machine's order), then
// its bytes.
std::string Framed(std::string_view message) {
  const std::uint64_t size = message.size();
  std::string framed(reinterpret_cast<const char*>(&size), sizeof size);
  framed += message;
  return framed;
}

// The copy of a Server: answers each request on standard input on standard
// output, until standard input ends.
int Serve(const std::function<std::string(std::string_view)>& answer) {
  for (;;) {
    std::uint64_t size = 0;
    if (!ReadFull(STDIN_FILENO, reinterpret_cast<char*>(&size), sizeof size)) return 0;
    std::string request(size, '\0');
    if (!ReadFull(STDIN_FILENO, request.data(), size)) return 0;
    if (fileio::WriteAll(STDOUT_FILENO, Framed(answer(request))) != 0) return 127;
  }
}

// The errno the child sent before it could exec, or 0 once exec closed the
// pipe.
int StartError(int status) {
  int err = 0;
  ssize_t n;
  while ((n = read(status, &err, sizeof err)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

// This process's environment with `changes` ("NAME=value") in place of the
// variables they name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env = changes;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view inherited = *entry;
    const std::string_view name = inherited.substr(0, inherited.find('='));
    const bool changed = std::ranges::any_of(changes, [&](const std::string& c) {
      return c.size() > name.size() && c.starts_with(name) && c[name.size()] == '=';
    });
    if (!changed) env.emplace_back(inherited);
  }
  return env;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    std::string_view dir = dirs.substr(0, dirs.find(':'));
    dirs.remove_prefix(std::min(dirs.size(), dir.size() + 1));
    if (dir.empty()) continue;
    std::string candidate = std::string(dir) + "/" + program;
    struct stat st {};
    if (::access(candidate.c_str(), X_OK) == 0 && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      return candidate;
    }
  }
  return std::nullopt;
}

StatusOr<Outcome> Run(const std::vector<std::string>& argv, std::string_view input, const Limits& limits,
                      const std::vector<std::string>& environment) {
  if (argv.empty()) return Fail("running a program: empty argument vector");
  const std::string& name = argv[0];
  const std::optional<std::string> path = name.find('/') != std::string::npos ? name : FindProgram(name);
  if (!path) return Fail("starting " + name + ": " + std::strerror(ENOENT));
  Pipe in, out, err, status;
  for (Pipe* p : {&in, &out, &err, &status}) {
    if (Status s = OpenPipe(*p); !s) return Fail(s.error());
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::vector<std::string> env_entries = ChildEnvironment(environment);
  std::vector<char*> env;
  for (const std::string& e : env_entries) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  ChildPlan plan{};
  plan.path = path->c_str();
  plan.argv = args.data();
  plan.envp = env.data();
  plan.stdio[0] = in.read.get();
  plan.stdio[1] = out.write.get();
  plan.stdio[2] = err.write.get();
  plan.status = status.write.get();
  plan.parent = getpid();
  plan.address_space = limits.address_space;
  plan.data = limits.data;
  StatusOr<Child> child = Child::Start([&plan] { BecomeChild(plan); });
  if (!child) return Fail("starting " + name + ": " + child.error().message());
  in.read.Reset();
  out.write.Reset();
  err.write.Reset();
  status.write.Reset();
  if (const int start_error = StartError(status.read.get()); start_error != 0) {
    child->Reap();
    return Fail("starting " + name + ": " + std::strerror(start_error));
  }

  Outcome outcome;
  auto wait_status = Collect(*child, in.write, out.read, err.read, input, limits, name, outcome);
  if (!wait_status) return Fail(wait_status.error());
  if (WIFSIGNALED(*wait_status)) {
    return Fail(name + " was killed by signal " + std::to_string(WTERMSIG(*wait_status)));
  }
  outcome.exit_code = WEXITSTATUS(*wait_status);
  return outcome;
}

StatusOr<Forked> RunForked(const std::string& name, const std::function<int()>& work, const Limits& limits) {
  Pipe out, err;
  for (Pipe* p : {&out, &err}) {
    if (Status s = OpenPipe(*p); !s) return Fail(s.error());
  }
  const pid_t parent = getpid();
  StatusOr<Child> child =
      Child::Start([&] { BecomeForked(parent, limits, -1, out.write.get(), err.write.get(), work); });
  if (!child) return Fail("starting " + name + ": " + child.error().message());
  out.write.Reset();
  err.write.Reset();
  Fd no_input;
  Outcome outcome;
  auto wait_status = Collect(*child, no_input, out.read, err.read, "", limits, name, outcome);
  if (!wait_status) return Fail(wait_status.error());
  return HowItEnded(name, *wait_status, std::move(outcome.out), std::move(outcome.err));
}

struct Server::Copy {
  std::string name;
  Limits limits;
  std::optional<Child> child;  // none once it ended
  Fd requests, answers, errors;
};

StatusOr<Server> Server::Start(const std::string& name, std::function<std::string(std::string_view request)> answer,
                               const Limits& limits) {
  Pipe in, out, err;
  for (Pipe* p : {&in, &out, &err}) {
    if (Status s = OpenPipe(*p); !s) return Fail(s.error());
  }
  const pid_t parent = getpid();
  StatusOr<Child> child = Child::Start([&] {
    BecomeForked(parent, limits, in.read.get(), out.write.get(), err.write.get(), [&] { return Serve(answer); });
  });
  if (!child) return Fail("starting " + name + ": " + child.error().message());
  auto copy = std::make_unique<Copy>(Copy{.name = name,
                                          .limits = limits,
                                          .child = std::move(*child),
                                          .requests = std::move(in.write),
                                          .answers = std::move(out.read),
                                          .errors = std::move(err.read)});
  SetNonBlocking(copy->answers.get());
  SetNonBlocking(copy->errors.get());
  return Server(std::move(copy));
}

Server::Server(std::unique_ptr<Copy> copy) : copy_(std::move(copy)) {}
Server::Server(Server&&) noexcept = default;
Server::~Server() = default;  // the child is killed and reaped

StatusOr<Forked> Server::Ask(std::string_view request) {
  Copy& c = *copy_;
  if (!c.child) return Fail(c.name + " has ended");
  {
    SigpipeBlock sigpipe;
    // A copy that has ended leaves the pipe without a reader: its end is
    // told below.
    if (fileio::WriteAll(c.requests.get(), Framed(request)) != 0 && errno == EPIPE) sigpipe.Raised();
  }
  const Clock::time_point deadline = Clock::now() + c.limits.time;
  std::string answer, errors;
  bool open = true, errors_open = true;
  auto complete = [&] {
    std::uint64_t size = 0;
    if (answer.size() < sizeof size) return false;
    std::memcpy(&size, answer.data(), sizeof size);
    return answer.size() - sizeof size >= size;
  };
  while (open && !complete()) {
    // A negative descriptor is left out: a closed stream would wake poll
    // again and again.
    pollfd fds[2] = {{c.answers.get(), POLLIN, 0}, {errors_open ? c.errors.get() : -1, POLLIN, 0}};
    const int ready = poll(fds, 2, MillisUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if (fds[0].revents != 0) open = Drain(c.answers.get(), answer);
    if (fds[1].revents != 0) errors_open = Drain(c.errors.get(), errors);
  }
  if (complete()) {
    answer.erase(0, sizeof(std::uint64_t));
    return Forked{.out = std::move(answer), .err = ""};
  }
  // No answer: the copy ended, or is killed now.
  if (open || !c.child->EndsBy(deadline)) {
    c.child.reset();
    return Fail(Error(c.name + " did not finish within " + Describe(c.limits.time), kTimedOut));
  }
  Drain(c.errors.get(), errors);
  const int wait_status = c.child->Reap();
  c.child.reset();
  return HowItEnded(c.name, wait_status, "", std::move(errors));
}

ForkHold::ForkHold() { ForkGate().lock_shared(); }
ForkHold::~ForkHold() { ForkGate().unlock_shared(); }

}  // namespace korvane::process
