#include "internal/platform/process/process.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "internal/platform/fileio/fileio.h"
#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/limits/limits.h"

extern char** environ;

namespace korvane::process {

const Error kTimedOut = Error::Sentinel("timed out");
const Error kOutOfMemory = Error::Sentinel("out of memory");
const Error kOutputTooLarge = Error::Sentinel("output too large");

namespace {

using Clock = std::chrono::steady_clock;

using fileio::Fd;

// The arguments that start this program as a helper for the work named
// after them.
constexpr char kHelperProgram[] = "/proc/self/exe";
constexpr char kHelperArgv0[] = "korvane-helper";
constexpr std::string_view kHelperMode = "--korvane-helper";

// The exit code of a helper in which an allocation failed.
constexpr int kOutOfMemoryExit = 125;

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

// A stream from a child, read into memory up to a bound: past it, either
// the read stops and the stream counts as too large (standard output), or
// the rest is read and dropped (standard error).
struct Stream {
  Fd fd;
  std::uint64_t bound;
  bool drop_beyond;
  std::string data;
  bool too_large = false;

  // Reads what is there; false at end of stream, on error, and once too
  // large.
  bool Drain() {
    char buf[65536];
    for (;;) {
      const ssize_t n = read(fd.get(), buf, sizeof buf);
      if (n > 0) {
        const auto room = static_cast<std::size_t>(bound - std::min<std::uint64_t>(bound, data.size()));
        data.append(buf, std::min(room, static_cast<std::size_t>(n)));
        if (static_cast<std::size_t>(n) > room && !drop_beyond) {
          too_large = true;
          return false;
        }
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
};

Stream OutputStream(Fd fd, const Limits& limits) {
  return {.fd = std::move(fd), .bound = limits.output, .drop_beyond = false, .data = "", .too_large = false};
}
Stream ErrorStream(Fd fd) {
  return {
      .fd = std::move(fd), .bound = limits::kProgramMessageBytes, .drop_beyond = true, .data = "", .too_large = false};
}

std::string Describe(std::chrono::milliseconds d) {
  return d.count() % 1000 == 0 ? std::to_string(d.count() / 1000) + "s" : std::to_string(d.count()) + "ms";
}

Error TooLarge(const std::string& name, std::uint64_t bound) {
  const std::string amount =
      bound % limits::kMiB == 0 ? limits::DescribeBytes(bound) : std::to_string(bound) + " bytes";
  return Error(name + " wrote more than " + amount, kOutputTooLarge);
}

// The steps of a child's start that can fail, as its error names them.
enum class Step : int { kProcessGroup, kAddressSpace, kStack, kData, kPrivileges, kStreams, kDescriptors, kExec };

std::string_view StepName(Step step) {
  switch (step) {
    case Step::kProcessGroup:
      return "joining its own process group";
    case Step::kAddressSpace:
      return "setting its address-space limit (RLIMIT_AS)";
    case Step::kStack:
      return "setting its stack limit (RLIMIT_STACK)";
    case Step::kData:
      return "setting its data limit (RLIMIT_DATA)";
    case Step::kPrivileges:
      return "giving up new privileges";
    case Step::kStreams:
      return "setting up its standard streams";
    case Step::kDescriptors:
      return "closing the descriptors it must not hold";
    case Step::kExec:
      break;
  }
  return "";
}

// What a child sends on its status pipe when it cannot start.
struct StartFailure {
  Step step;
  int err;
};

// Everything the child needs, prepared before fork: between fork and exec
// the copy of this multi-threaded process may make async-signal-safe calls
// only, so nothing is allocated there.
struct ChildPlan {
  const char* path;
  char* const* argv;
  char* const* envp;
  int stdio[3];  // become standard input, output and error
  int status;    // close-on-exec pipe that carries a StartFailure
  pid_t parent;
  std::uint64_t address_space;
  std::uint64_t data;
  bool no_new_privileges;
};

[[noreturn]] void FailStart(int status, Step step) {
  const StartFailure failure{step, errno};
  (void)!write(status, &failure, sizeof failure);
  _exit(127);
}

// Lowers `resource` to `bytes` (0: leaves it), never above the limit this
// process inherited: the smaller of the two holds, and a lower inherited
// limit is no failure.
bool LowerLimit(int resource, std::uint64_t bytes) {
  if (bytes == 0) return true;
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0) return false;
  const auto wanted = static_cast<rlim_t>(bytes);
  limit.rlim_cur = std::min(limit.rlim_cur, wanted);
  limit.rlim_max = std::min(limit.rlim_max, wanted);
  return setrlimit(resource, &limit) == 0;
}

// Under an address-space limit, a finite soft stack limit above
// limits::kHelperStackBytes comes down to it: the child's threads get
// stacks of that size, and a few of a gigabyte would fill the limit.
bool CapStack(std::uint64_t address_space) {
  if (address_space == 0) return true;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return false;
  const auto cap = static_cast<rlim_t>(limits::kHelperStackBytes);
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur <= cap) return true;
  limit.rlim_cur = cap;
  return setrlimit(RLIMIT_STACK, &limit) == 0;
}

// Closes every descriptor from 3 up but `keep`.
bool CloseAllBut(unsigned keep) {
  return (keep <= 3 || close_range(3, keep - 1, 0) == 0) && close_range(keep + 1, ~0U, 0) == 0;
}

[[noreturn]] void BecomeChild(const ChildPlan& plan) {
  if (setpgid(0, 0) != 0) FailStart(plan.status, Step::kProcessGroup);
  // The death signal comes when the thread that forked ends: the starter's
  // thread, which lives as long as the process. getppid catches a parent
  // that ended before prctl.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != plan.parent) _exit(127);
  interrupt::RestoreSignalMaskInChild();
  if (!LowerLimit(RLIMIT_AS, plan.address_space)) FailStart(plan.status, Step::kAddressSpace);
  if (!CapStack(plan.address_space)) FailStart(plan.status, Step::kStack);
  if (!LowerLimit(RLIMIT_DATA, plan.data)) FailStart(plan.status, Step::kData);
  if (plan.no_new_privileges && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    FailStart(plan.status, Step::kPrivileges);
  }
  for (int target = 0; target < 3; ++target) {
    const int fd = plan.stdio[target];
    // dup2 onto itself would keep the close-on-exec flag.
    if (fd == target ? fcntl(fd, F_SETFD, 0) != 0 : dup2(fd, target) < 0) FailStart(plan.status, Step::kStreams);
  }
  // Nothing but its pipes: a descriptor that the caller left open (a
  // secret file, a socket) is no business of a child. The status pipe
  // stays until exec closes it.
  if (!CloseAllBut(static_cast<unsigned>(plan.status))) FailStart(plan.status, Step::kDescriptors);
  execve(plan.path, plan.argv, plan.envp);
  FailStart(plan.status, Step::kExec);
}

// Forks every child on a thread of its own that lives as long as the
// process: a child's death signal (PR_SET_PDEATHSIG) comes when the thread
// that forked it ends, so a child started on a worker thread would die with
// the worker. One start at a time. The same thread reaps the children that
// were killed when they were no longer needed, so that nobody waits for
// their end.
class Starter {
 public:
  // A new child that runs BecomeChild(plan), recorded for the clean-up.
  static StatusOr<pid_t> Start(const ChildPlan& plan) {
    Starter* const starter = OfThisProcess();
    if (starter == nullptr) return Fail("the thread that starts helper programs cannot be started");
    std::unique_lock lock(starter->mu_);
    starter->idle_.wait(lock, [&] { return starter->plan_ == nullptr; });
    starter->plan_ = &plan;
    starter->done_ = false;
    starter->asked_.notify_one();
    starter->finished_.wait(lock, [&] { return starter->done_; });
    starter->plan_ = nullptr;
    const pid_t pid = starter->pid_;
    const int err = starter->err_;
    starter->idle_.notify_one();
    if (pid < 0) return Fail(std::strerror(err));
    return pid;
  }

  // Reaps, on the starter's thread, a child that was killed and is no
  // longer waited for: its pid stays its own, a zombie's, until then.
  static void ReapLater(pid_t pid) {
    Starter* const starter = OfThisProcess();
    if (starter == nullptr) {
      ReapNow(pid);
      return;
    }
    {
      std::lock_guard lock(starter->mu_);
      try {
        starter->dropped_.push_back(pid);
        starter->asked_.notify_one();
        return;
      } catch (const std::bad_alloc&) {
        // reaped here instead
      }
    }
    ReapNow(pid);
  }

  static int ReapNow(pid_t pid) {
    interrupt::Guard().RemoveGroup(pid);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }

 private:
  // The starter of this process. A copy forked without exec (a test's)
  // has none of its threads, so it makes a starter of its own; the one it
  // inherited, whose lock it may hold, is left alone. Never destroyed: its
  // thread outlives main.
  static Starter* OfThisProcess() {
    static std::mutex making;
    static Starter* starter = nullptr;
    static pid_t made_in = 0;
    std::lock_guard lock(making);
    if (starter == nullptr || made_in != getpid()) {
      starter = Make();
      made_in = getpid();
    }
    return starter;
  }

  static Starter* Make() {
    auto* starter = new Starter;
    try {
      std::thread([starter] { starter->Loop(); }).detach();
    } catch (const std::system_error&) {
      delete starter;
      return nullptr;
    }
    return starter;
  }

  [[noreturn]] void Loop() {
    std::unique_lock lock(mu_);
    for (;;) {
      asked_.wait(lock, [&] { return (plan_ != nullptr && !done_) || !dropped_.empty(); });
      if (plan_ != nullptr && !done_) {
        StartChild();
        done_ = true;
        finished_.notify_all();
      }
      // Off the lock, so that starts can be asked for and children handed
      // in meanwhile; a killed child ends within moments, and the next
      // start comes after it.
      std::vector<pid_t> dropped = std::exchange(dropped_, {});
      lock.unlock();
      for (const pid_t pid : dropped) ReapNow(pid);
      lock.lock();
    }
  }

  // The child shares this process's memory until it execs, as a vfork
  // child does: no page table is copied, and the threads that go on
  // meanwhile meet no copy-on-write. This thread waits until the exec.
  // Sanitizers keep their own record of each thread's stack, which a child
  // on a stack of its own would break: their builds copy the process.
  void StartChild() {
    // Forked and recorded at once, so that the clean-up of an interrupt
    // finds every child.
    interrupt::Guard guard;
    if constexpr (limits::kSanitizerShadowMemory) {
      pid_ = fork();
      if (pid_ == 0) BecomeChild(*plan_);
    } else {
      pid_ = clone(RunChild, stack_.get() + kChildStackBytes, CLONE_VM | CLONE_VFORK | SIGCHLD,
                   const_cast<ChildPlan*>(plan_));
    }
    err_ = errno;
    if (pid_ > 0) {
      setpgid(pid_, pid_);  // the child does so too; whichever comes first
      guard.AddGroup(pid_);
    }
  }

  static int RunChild(void* plan) { BecomeChild(*static_cast<const ChildPlan*>(plan)); }

  // The child's stack until exec: BecomeChild and the system calls it makes.
  static constexpr std::size_t kChildStackBytes = std::size_t{64} * 1024;
  std::unique_ptr<char[]> stack_ = std::make_unique<char[]>(kChildStackBytes);
  std::mutex mu_;
  std::condition_variable asked_, finished_, idle_;
  const ChildPlan* plan_ = nullptr;  // the start asked for
  bool done_ = false;
  pid_t pid_ = 0;
  int err_ = 0;
  std::vector<pid_t> dropped_;  // killed children to reap
};

// A started child, recorded for the interrupt clean-up until it is reaped.
// One that is dropped unreaped is killed with its group first.
class Child {
 public:
  static StatusOr<Child> Start(const ChildPlan& plan) {
    auto pid = Starter::Start(plan);
    if (!pid) return Fail(pid.error());
    return Child(*pid);
  }
  Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  Child& operator=(Child&&) = delete;
  ~Child() {
    if (pid_ <= 0) return;
    Kill();
    Starter::ReapLater(pid_);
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
    const int status = Starter::ReapNow(pid_);
    pid_ = -1;
    return status;
  }

 private:
  explicit Child(pid_t pid) : pid_(pid) {}
  pid_t pid_;
};

// The StartFailure the child sent before it could exec, or none once exec
// closed the pipe.
std::optional<StartFailure> StartError(int status) {
  StartFailure failure{};
  ssize_t n;
  while ((n = read(status, &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  if (n != static_cast<ssize_t>(sizeof failure)) return std::nullopt;
  return failure;
}

// "starting NAME: STEP: reason"; the exec step is the start itself.
Error StartFailed(const std::string& name, const StartFailure& failure) {
  std::string message = "starting " + name + ": ";
  if (failure.step != Step::kExec) message += std::string(StepName(failure.step)) + ": ";
  return Error(message + std::strerror(failure.err));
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

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// A child started from a plan, with its three pipes seen from this side.
struct Started {
  Child child;
  Fd in;
  Stream out, err;
};

// Starts `path` with `argv` and `env`; fails as Run says.
StatusOr<Started> StartChild(const std::string& name, const std::string& path, const std::vector<std::string>& argv,
                             const std::vector<std::string>& env, const Limits& limits, bool helper) {
  Pipe in, out, err, status;
  for (Pipe* p : {&in, &out, &err, &status}) {
    if (Status s = OpenPipe(*p); !s) return Fail(Wrap("starting " + name, s.error()));
  }
  const std::vector<char*> args = Pointers(argv);
  const std::vector<char*> envp = Pointers(env);
  const ChildPlan plan{.path = path.c_str(),
                       .argv = args.data(),
                       .envp = envp.data(),
                       .stdio = {in.read.get(), out.write.get(), err.write.get()},
                       .status = status.write.get(),
                       .parent = getpid(),
                       .address_space = limits.address_space,
                       .data = limits.data,
                       .no_new_privileges = helper};
  StatusOr<Child> child = Child::Start(plan);
  if (!child) return Fail("starting " + name + ": " + child.error().message());
  status.write.Reset();
  if (const auto failure = StartError(status.read.get())) {
    child->Reap();
    return Fail(StartFailed(name, *failure));
  }
  return Started{std::move(*child), std::move(in.write), OutputStream(std::move(out.read), limits),
                 ErrorStream(std::move(err.read))};
}

// Feeds `input` to the child, collects what it writes, and reaps it: its
// wait status, or an error that Is kTimedOut when it outlived the time
// limit, or kOutputTooLarge when it wrote too much, and was killed.
StatusOr<int> Collect(Started& started, std::string_view input, const Limits& limits, const std::string& name) {
  SigpipeBlock sigpipe;
  Fd& in = started.in;
  Stream& out = started.out;
  Stream& err = started.err;
  for (Fd* fd : {&in, &out.fd, &err.fd}) SetNonBlocking(fd->get());
  if (input.empty()) in.Reset();

  const Clock::time_point deadline = Clock::now() + limits.time;
  std::size_t written = 0;
  while (out.fd.is_open() || err.fd.is_open()) {
    pollfd fds[3] = {{out.fd.get(), POLLIN, 0}, {err.fd.get(), POLLIN, 0}, {in.get(), POLLOUT, 0}};
    const int ready = poll(fds, 3, MillisUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // time is up (or poll failed): the child is killed below
    if (fds[0].revents != 0 && !out.Drain()) out.fd.Reset();
    if (out.too_large) break;
    if (fds[1].revents != 0 && !err.Drain()) err.fd.Reset();
    if (fds[2].revents != 0) {
      const ssize_t n = write(in.get(), input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno == EPIPE) sigpipe.Raised();
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) in.Reset();
    }
  }

  if (out.too_large || !started.child.EndsBy(deadline)) {
    started.child.Kill();
    started.child.Reap();
    if (out.too_large) return Fail(TooLarge(name, limits.output));
    return Fail(Error(name + " did not finish within " + Describe(limits.time), kTimedOut));
  }
  return started.child.Reap();
}

// How a helper ended, from its wait status and its standard error.
StatusOr<HelperOutcome> HowItEnded(const std::string& name, int wait_status, std::string err) {
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == kOutOfMemoryExit) {
    return Fail(Error(name + " ran out of memory", kOutOfMemory));
  }
  HelperOutcome ended{.out = "", .err = std::move(err)};
  if (WIFSIGNALED(wait_status)) {
    ended.signal = WTERMSIG(wait_status);
  } else {
    ended.exit_code = WEXITSTATUS(wait_status);
  }
  return ended;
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

// The helper's side: answers each request on standard input on standard
// output, until standard input ends.
int Serve(const HelperWork::Answer& answer) {
  for (;;) {
    std::uint64_t size = 0;
    if (!ReadFull(STDIN_FILENO, reinterpret_cast<char*>(&size), sizeof size)) return 0;
    std::string request(size, '\0');
    if (!ReadFull(STDIN_FILENO, request.data(), size)) return 0;
    // The frame's length, then the answer as it is: a page's answer holds
    // megabytes, not copied into a frame.
    const std::string answered = answer(request);
    const std::uint64_t length = answered.size();
    const std::string_view header(reinterpret_cast<const char*>(&length), sizeof length);
    if (fileio::WriteAll(STDOUT_FILENO, header) != 0 || fileio::WriteAll(STDOUT_FILENO, answered) != 0) return 127;
  }
}

[[noreturn]] void HelperOutOfMemory() { _exit(kOutOfMemoryExit); }

// Landlock's rights to change the file system, as far as the running
// kernel's version of it (`abi`) knows them. Older headers lack the later
// ones.
std::uint64_t FileWriteRights(int abi) {
  std::uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                         LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                         LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                         LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
  constexpr std::uint64_t kRefer = 1ULL << 13, kTruncate = 1ULL << 14;
  if (abi >= 2) rights |= kRefer;
  if (abi >= 3) rights |= kTruncate;
  return rights;
}

// Takes away, for good, every right to make, write, truncate, rename or
// remove a file, where the kernel has Landlock (Linux 5.13); reading stays,
// and so do the descriptors already open. Needs no_new_privs, which the
// helper's start set.
void ForbidFileChanges() {
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) return;  // no Landlock here: the other bounds still hold
  const landlock_ruleset_attr attr{.handled_access_fs = FileWriteRights(static_cast<int>(abi))};
  const Fd ruleset(static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0)));
  if (ruleset.is_open()) syscall(SYS_landlock_restrict_self, ruleset.get(), 0);
}

// Every helper's work by its name; filled before main by the works'
// definitions.
std::map<std::string, const HelperWork*, std::less<>>& Works() {
  static auto* works = new std::map<std::string, const HelperWork*, std::less<>>;
  return *works;
}

}  // namespace

std::uint64_t DataLimitFor(std::uint64_t bytes) {
  rlimit inherited{};
  if (getrlimit(RLIMIT_DATA, &inherited) != 0 || inherited.rlim_cur == RLIM_INFINITY) return bytes;
  return std::min<std::uint64_t>(bytes, inherited.rlim_cur);
}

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
  auto started = StartChild(name, *path, argv, ChildEnvironment(environment), limits, false);
  if (!started) return Fail(started.error());
  auto wait_status = Collect(*started, input, limits, name);
  if (!wait_status) return Fail(wait_status.error());
  if (WIFSIGNALED(*wait_status)) {
    return Fail(name + " was killed by signal " + std::to_string(WTERMSIG(*wait_status)));
  }
  return Outcome{
      .exit_code = WEXITSTATUS(*wait_status), .out = std::move(started->out.data), .err = std::move(started->err.data)};
}

HelperWork::HelperWork(std::string name, Answer answer, std::function<void()> prepare)
    : name_(std::move(name)), answer_(std::move(answer)), prepare_(std::move(prepare)) {
  // Two works of one name would be a programming error that no helper
  // could survive.
  if (!Works().emplace(name_, this).second) std::abort();
}

std::optional<int> RunAsHelper(int argc, char** argv) {
  if (argc != 3 || argv[1] != kHelperMode) return std::nullopt;
  const auto work = Works().find(std::string_view(argv[2]));
  if (work == Works().end()) {
    const std::string message = "no helper work named " + std::string(argv[2]) + "\n";
    (void)fileio::WriteAll(STDERR_FILENO, message);
    return 127;
  }
  // Not the program's own handler: its clean-up belongs to the parent.
  std::set_new_handler(HelperOutOfMemory);
  try {
    if (work->second->prepare_) work->second->prepare_();
    ForbidFileChanges();
    return Serve(work->second->answer_);
  } catch (...) {
    return 127;
  }
}

struct Server::Copy {
  std::string name;
  Limits limits;
  std::optional<Child> child;  // none once it ended
  Fd requests;
  Stream answers, errors;
};

StatusOr<Server> Server::Start(const std::string& name, const HelperWork& work, const Limits& limits) {
  const std::vector<std::string> argv = {kHelperArgv0, std::string(kHelperMode), work.name()};
  auto started = StartChild(name, kHelperProgram, argv, ChildEnvironment({}), limits, true);
  if (!started) return Fail(started.error());
  auto copy = std::make_unique<Copy>(Copy{.name = name,
                                          .limits = limits,
                                          .child = std::move(started->child),
                                          .requests = std::move(started->in),
                                          .answers = std::move(started->out),
                                          .errors = std::move(started->err)});
  SetNonBlocking(copy->answers.fd.get());
  SetNonBlocking(copy->errors.fd.get());
  return Server(std::move(copy));
}

Server::Server(std::unique_ptr<Copy> copy) : copy_(std::move(copy)) {}
Server::Server(Server&&) noexcept = default;
Server::~Server() = default;  // the child is killed and reaped

StatusOr<HelperOutcome> Server::Ask(std::string_view request) {
  Copy& c = *copy_;
  if (!c.child) return Fail(c.name + " has ended");
  {
    SigpipeBlock sigpipe;
    // A helper that has ended leaves the pipe without a reader: its end is
    // told below.
    if (fileio::WriteAll(c.requests.get(), Framed(request)) != 0 && errno == EPIPE) sigpipe.Raised();
  }
  const Clock::time_point deadline = Clock::now() + c.limits.time;
  // The answer's frame: its length, then as many bytes, within the bound.
  Stream& answer = c.answers;
  answer.data.clear();
  answer.bound = sizeof(std::uint64_t) + c.limits.output;
  std::string& errors = c.errors.data;
  errors.clear();
  // The answer's length, once its first bytes are in.
  auto length = [&answer]() -> std::optional<std::uint64_t> {
    std::uint64_t n = 0;
    if (answer.data.size() < sizeof n) return std::nullopt;
    std::memcpy(&n, answer.data.data(), sizeof n);
    return n;
  };
  auto complete = [&] {
    const auto n = length();
    return n && answer.data.size() - sizeof *n >= *n;
  };
  auto too_large = [&] {
    const auto n = length();
    return answer.too_large || (n && *n > c.limits.output);
  };
  bool open = true, errors_open = true;
  while (open && !complete() && !too_large()) {
    // A negative descriptor is left out: a closed stream would wake poll
    // again and again.
    pollfd fds[2] = {{answer.fd.get(), POLLIN, 0}, {errors_open ? c.errors.fd.get() : -1, POLLIN, 0}};
    const int ready = poll(fds, 2, MillisUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if (fds[0].revents != 0) open = answer.Drain();
    if (fds[1].revents != 0) errors_open = c.errors.Drain();
  }
  if (complete()) {
    std::string out = std::move(answer.data);
    out.erase(0, sizeof(std::uint64_t));
    return HelperOutcome{.out = std::move(out), .err = ""};
  }
  if (too_large()) {
    c.child.reset();
    return Fail(TooLarge(c.name, c.limits.output));
  }
  // No answer: the helper ended, or is killed now.
  if (open || !c.child->EndsBy(deadline)) {
    c.child.reset();
    return Fail(Error(c.name + " did not finish within " + Describe(c.limits.time), kTimedOut));
  }
  c.errors.Drain();
  const int wait_status = c.child->Reap();
  c.child.reset();
  return HowItEnded(c.name, wait_status, std::move(errors));
}

StatusOr<HelperOutcome> RunHelper(const std::string& name, const HelperWork& work, std::string_view request,
                                  const Limits& limits) {
  auto server = Server::Start(name, work, limits);
  if (!server) return Fail(server.error());
  return server->Ask(request);
}

}  // namespace korvane::process
