/*
 * Runs programs for the end-to-end tests. Execute spawns a program with an exact environment and
 * working directory, reads its stdout and stderr through pipes (or a pseudo-terminal) until both
 * close or five minutes pass, then reaps it; BackgroundRun does the reading on a thread so a test
 * can act on the live process before Wait reaps it. Sandbox gives each test a temporary root with
 * home, config, tmp and work directories, builds the environment that points at them, and wraps
 * Execute for korvane under different users, limits and mounts. Scans of /proc find processes by
 * parent or by an environment entry, which is how tests spot helpers left behind.
 */
#include "tests/e2e/runner.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;

// Generous: a sanitizer build on a busy machine is slow.
constexpr auto kTimeout = std::chrono::minutes(5);

// Where every proxy of the sandbox points: a loopback port nobody listens on.
constexpr const char* kNoProxy = "http://127.0.0.1:9";

// Both ends are close-on-exec so that a child keeps only the copies dup2 puts on its stdout and
// stderr; a stray inherited write end would keep Drain from ever seeing the stream close. -1 marks
// an end that is closed or was never opened.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
  // Replaces the pipe by a pseudo-terminal of 120 columns: its master side
  // is read, its other side written.
  void OpenTerminal() {
    // If openpty fails, both ends stay -1, which Execute reports as a failure.
    close(read);
    close(write);
    read = write = -1;
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 120;
    int master = -1, terminal = -1;
    if (openpty(&master, &terminal, nullptr, nullptr, &size) != 0) return;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    read = master;
    write = terminal;
  }
  // The parent must drop its own write end after spawning, or a read never returns 0 while the
  // parent itself still holds a writer.
  void CloseWrite() {
    close(write);
    write = -1;
  }
};

// Reads both pipes until both are closed or the deadline passes.
bool Drain(Pipe& out, Pipe& err, Outcome& run, std::chrono::steady_clock::time_point deadline) {
  // The two arrays are parallel: index 0 is stdout, index 1 is stderr. Setting an fd to -1 makes
  // poll ignore that entry, so a closed stream drops out while the other is still read.
  std::array<pollfd, 2> fds = {pollfd{out.read, POLLIN, 0}, pollfd{err.read, POLLIN, 0}};
  std::array<std::string*, 2> sinks = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The poll timeout is recomputed from the deadline on every pass, so interruptions and partial
    // reads cannot stretch the overall limit.
    if (left.count() <= 0) return false;
    if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

// The user and group "nobody".
constexpr uid_t kNobody = 65534;

// Starts the child with posix_spawn, or, to drop root's privileges before
// the program starts, with fork and exec: the forked child only makes
// system calls until exec.
pid_t Spawn(char* const* args, char* const* envp, int out, int err, const fs::path& cwd, bool drop) {
  if (!drop) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args, envp);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error instead of setting errno, while Execute reads errno for its
    // message.
    errno = rc;
    return rc == 0 ? pid : -1;
  }
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int in = open("/dev/null", O_RDONLY);
  // Groups and gid are dropped before the uid, since a process already running as nobody could no
  // longer change them. Any failed step skips exec.
  const bool ready = in >= 0 && dup2(in, STDIN_FILENO) >= 0 && dup2(out, STDOUT_FILENO) >= 0 &&
                     dup2(err, STDERR_FILENO) >= 0 && chdir(cwd.c_str()) == 0 && setgroups(0, nullptr) == 0 &&
                     setgid(kNobody) == 0 && setuid(kNobody) == 0;
  // execve does not search PATH, so args[0] must already be a path to the program.
  if (ready) execve(args[0], args, envp);
  // _exit leaves the forked child without running exit handlers or flushing stdio buffers copied
  // from the parent.
  _exit(127);
}

// The pointers point into `strings`, which must outlive the result and not be resized; the
// trailing null ends the list as exec expects.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Fields of /proc/PID/stat after the command name: state, parent, ...
std::vector<std::string> StatFields(const fs::path& proc_dir) {
  std::ifstream in(proc_dir / "stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(line.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;
}

// Every running process (zombies aside) for which `keep` holds.
template <typename Keep>
std::vector<pid_t> RunningProcesses(Keep keep) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit entries of /proc are processes; one that ends during the scan yields no
    // fields and is skipped like a zombie.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::vector<std::string> stat = StatFields(entry.path());
    if (stat.size() < 2 || stat[0] == "Z") continue;
    if (keep(entry.path(), stat)) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// Follows the test's own TMPDIR; mkdtemp fills in the XXXXXX in place. On failure the path is
// empty, and the Sandbox destructor then removes nothing.
fs::path MakeTempRoot() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = (fs::path(base != nullptr && *base != '\0' ? base : "/tmp") / "korvane-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a sandbox directory: " << std::strerror(errno);
    return {};
  }
  return pattern;
}

}  // namespace

fs::path KorvaneBinary() { return KORVANE_BINARY; }
fs::path SourceDir() { return KORVANE_SOURCE_DIR; }
fs::path Fixture(const std::string& name) { return SourceDir() / "tests/e2e/testdata" / name; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// exec does not write to its argument strings, so the const_cast pointers into argv are only read.
Outcome Execute(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                const fs::path& cwd, Stdout stdout_to, User user) {
  Outcome run;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env_lines;
  for (const auto& [key, value] : env) env_lines.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& line : env_lines) envp.push_back(line.data());
  envp.push_back(nullptr);

  Pipe out, err;
  if (stdout_to == Stdout::kTerminal) out.OpenTerminal();
  if (out.read < 0 || err.read < 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return run;
  }
  // Privileges are dropped only when the test runs as root; otherwise the child runs as the
  // current user.
  const bool drop = user == User::kUnprivileged && geteuid() == 0;
  // When merged, stderr goes to the stdout pipe as well; the unused stderr pipe then closes at
  // once on the parent's CloseWrite, and Drain reads both into run.out.
  const pid_t pid = Spawn(args.data(), envp.data(), out.write,
                          stdout_to == Stdout::kMergedWithStderr ? out.write : err.write, cwd, drop);
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(errno);
    return run;
  }
  out.CloseWrite();
  err.CloseWrite();

  const bool finished = Drain(out, err, run, std::chrono::steady_clock::now() + kTimeout);
  // A run past the deadline is killed and still reaped, so no zombie is left; its exit_code is
  // then not set.
  if (!finished) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!finished) {
    ADD_FAILURE() << argv[0] << " ran longer than five minutes and was killed";
  } else if (WIFSIGNALED(status)) {
    ADD_FAILURE() << argv[0] << " died by signal " << WTERMSIG(status) << "\nstdout:\n"
                  << run.out << "\nstderr:\n"
                  << run.err;
  } else {
    run.exit_code = WEXITSTATUS(status);
  }
  return run;
}

// The pipes are shared with the reader thread, which keeps them open after the constructor
// returns.
BackgroundRun::BackgroundRun(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                             const fs::path& cwd) {
  std::vector<std::string> args = argv, env_lines;
  for (const auto& [key, value] : env) env_lines.push_back(key + "=" + value);
  std::vector<char*> c_args = CStrings(args), c_env = CStrings(env_lines);
  auto out = std::make_shared<Pipe>(), err = std::make_shared<Pipe>();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out->write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err->write, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  const int rc = posix_spawnp(&pid_, c_args[0], &actions, nullptr, c_args.data(), c_env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
    pid_ = -1;
    return;
  }
  out->CloseWrite();
  err->CloseWrite();
  // The thread writes ended_'s output fields; Wait reads them only after joining it. Drain ends
  // only when every holder of the write ends has closed them, including helpers of the child, or
  // after five minutes.
  reader_ = std::thread([this, out, err] {
    Outcome collected;
    Drain(*out, *err, collected, std::chrono::steady_clock::now() + kTimeout);
    ended_.out = std::move(collected.out);
    ended_.err = std::move(collected.err);
  });
}

// A run still going at destruction is killed and reaped so that the test leaves no process behind.
BackgroundRun::~BackgroundRun() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
  if (reader_.joinable()) reader_.join();
}

// waitpid polls with WNOHANG every 10 ms so the deadline can be checked; once it passes, SIGKILL
// is sent on each pass until the child is reaped. A later call returns the first result, since
// pid_ is then -1.
BackgroundRun::Ended BackgroundRun::Wait() {
  if (pid_ <= 0) return ended_;
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << "a background run took longer than five minutes and was killed";
      kill(pid_, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  if (reader_.joinable()) reader_.join();
  ended_.wait_status = status;
  return ended_;
}

// Matches whole "KEY=value" strings; environ files of processes the test may not read give no
// match.
std::vector<pid_t> ProcessesWithEnvironment(const std::string& entry) {
  return RunningProcesses([&](const fs::path& dir, const std::vector<std::string>&) {
    std::ifstream in(dir / "environ", std::ios::binary);
    for (std::string variable; std::getline(in, variable, '\0');) {
      if (variable == entry) return true;
    }
    return false;
  });
}

// stat[1] is the parent pid, compared as text.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  return RunningProcesses(
      [&](const fs::path&, const std::vector<std::string>& stat) { return stat[1] == std::to_string(parent); });
}

Sandbox::Sandbox() : root_(MakeTempRoot()) {
  home_ = root_ / "home";
  config_ = root_ / "config";
  tmp_ = root_ / "tmp";
  work_ = root_ / "work";
  for (const fs::path& dir : {home_, config_, tmp_, work_}) fs::create_directories(dir);
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  if (!root_.empty()) fs::remove_all(root_, ignored);
}

// Only these variables reach the child, so the caller's environment cannot change a run; all
// proxies point at a dead loopback port so that any client honouring them fails at once.
std::map<std::string, std::string> Sandbox::BaseEnv() const {
  const char* path = std::getenv("PATH");
  std::map<std::string, std::string> env = {
      {"PATH", path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin"},
      {"HOME", home_.string()},
      {"XDG_CONFIG_HOME", config_.string()},
      {"TMPDIR", tmp_.string()},
      {"NO_COLOR", "1"},
      {"http_proxy", kNoProxy},
      {"https_proxy", kNoProxy},
      {"HTTPS_PROXY", kNoProxy},
      {"ALL_PROXY", kNoProxy},
  };
  // A sanitizer build of the binary runs with the same settings as the test.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env[name] = value;
  }
  return env;
}

Outcome Sandbox::Korvane(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                         const std::vector<std::string>& unset) const {
  return KorvaneTo(Stdout::kPipe, args, env, unset);
}

Outcome Sandbox::KorvaneTo(Stdout stdout_to, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env, const std::vector<std::string>& unset) const {
  std::vector<std::string> argv = {KorvaneBinary().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> full = BaseEnv();
  // Overrides replace base values, and `unset` removes keys after both, so a removed key is gone
  // even if `env` set it.
  for (const auto& [key, value] : env) full[key] = value;
  for (const std::string& key : unset) full.erase(key);
  return Execute(argv, full, work_, stdout_to);
}

Outcome Sandbox::KorvaneUnprivileged(const std::vector<std::string>& args) const {
  const fs::path program = KorvaneCopy();
  if (geteuid() == 0) {
    std::error_code ec;
    // lchown changes links themselves rather than their targets; owning the whole sandbox lets the
    // child running as nobody write to home, tmp and work.
    EXPECT_EQ(lchown(root_.c_str(), kNobody, kNobody), 0) << root_;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec)) {
      EXPECT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    }
  }
  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return Execute(argv, BaseEnv(), work_, Stdout::kPipe, User::kUnprivileged);
}

// The copy is made once per sandbox and reused.
fs::path Sandbox::KorvaneCopy() const {
  fs::path copy = root_ / "bin" / "korvane";
  if (!fs::exists(copy)) {
    fs::create_directories(copy.parent_path());
    fs::copy_file(KorvaneBinary(), copy);
  }
  return copy;
}

std::optional<Outcome> Sandbox::KorvaneWithMounts(const std::string& mounts, const std::vector<std::string>& args,
                                                  const std::map<std::string, std::string>& env) const {
  const std::vector<std::string> unshare = {"unshare", "--user", "--map-root-user", "--mount"};
  // The same mounts in a throwaway namespace first: a system without
  // namespaces (or without unshare) is no failure of korvane's.
  std::vector<std::string> probe = {"sh", "-c", "exec \"$@\" >/dev/null 2>&1", "sh"};
  probe.insert(probe.end(), unshare.begin(), unshare.end());
  probe.insert(probe.end(), {"sh", "-c", mounts});
  // A zero exit of the same mounts in a throwaway namespace shows unshare and namespaces work;
  // otherwise the caller gets no Outcome.
  if (Execute(probe, BaseEnv(), work_).exit_code != 0) return std::nullopt;

  std::vector<std::string> argv = unshare;
  // The "sh" fills $0, so "$@" is korvane and its arguments.
  argv.insert(argv.end(), {"sh", "-c", mounts + " && exec \"$@\"", "sh", KorvaneBinary().string()});
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> full = BaseEnv();
  for (const auto& [key, value] : env) full[key] = value;
  return Execute(argv, full, work_);
}

Outcome Sandbox::Tool(const std::vector<std::string>& argv) const { return Execute(argv, BaseEnv(), work_); }

// Both limits are in KiB, as ulimit takes them: 256000 is about 250 MiB of stack, 4000000 about
// 3.8 GiB of address space. The binary is passed as $0, so exec "$0" "$@" runs it with the
// arguments.
Outcome Sandbox::KorvaneUnderLimits(int stack_kib, int memory_kib, const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"sh", "-c",
                                   "ulimit -s " + std::to_string(stack_kib) + " && ulimit -v " +
                                       std::to_string(memory_kib) + " && exec \"$0\" \"$@\"",
                                   KorvaneBinary().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return Tool(argv);
}

fs::path Sandbox::CopyFixture(const std::string& fixture, const std::string& name) const {
  fs::path target = work_ / name;
  fs::copy_file(Fixture(fixture), target, fs::copy_options::overwrite_existing);
  return target;
}

// checked_at is the current time in UTC, so the entry counts as fresh and no new check is made.
void Sandbox::SeedUpdateCache(const std::string& latest_version) const {
  const fs::path dir = config_ / "korvane";
  fs::create_directories(dir);
  char now[32];
  const std::time_t t = std::time(nullptr);
  std::strftime(now, sizeof now, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
  std::ofstream(dir / "update_check.json") << "{\n"
                                           << "  \"checked_at\": \"" << now << "\",\n"
                                           << "  \"latest_version\": \"" << latest_version << "\",\n"
                                           << "  \"download_url\": \"\",\n"
                                           << "  \"released\": \"2026-11-30T12:00:00Z\"\n"
                                           << "}";
}

// Finds korvane and any helper that inherited the sandbox's TMPDIR, whatever their parent.
std::vector<pid_t> Sandbox::Processes() const { return ProcessesWithEnvironment("TMPDIR=" + tmp_.string()); }

std::vector<std::string> Sandbox::TessdataDirs() const {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(tmp_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("korvane-tessdata-")) found.push_back(name);
  }
  return found;
}

}  // namespace korvane::e2e
