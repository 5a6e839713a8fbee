#include "internal/platform/process/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/limits/limits.h"

namespace korvane::process {
namespace {

using std::chrono::milliseconds;

TEST(RunTest, FeedsInputAndCollectsBothStreams) {
  const std::string input(1 << 20, 'x');  // larger than a pipe buffer
  auto outcome = process::Run({"sh", "-c", "wc -c; echo oops >&2; exit 3"}, input, {.time = milliseconds(10000)});
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "1048576\n");
  EXPECT_EQ(outcome->err, "oops\n");
  EXPECT_EQ(outcome->exit_code, 3);
}

TEST(RunTest, ArgumentsAreNotParsedByAShell) {
  auto outcome = process::Run({"printf", "%s|", "a b", "$(id)", ";rm"}, "", {.time = milliseconds(10000)});
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "a b|$(id)|;rm|");
}

// The child sees this process's environment, with the given variables
// set anew or added.
TEST(RunTest, EnvironmentEntriesReplaceOrAdd) {
  ASSERT_EQ(setenv("KORVANE_RUN_KEPT", "kept", 1), 0);
  ASSERT_EQ(setenv("KORVANE_RUN_OLD", "old", 1), 0);
  auto outcome = process::Run(
      {"sh", "-c", "echo \"$KORVANE_RUN_KEPT $KORVANE_RUN_OLD $KORVANE_RUN_NEW\"; env | grep -c ^KORVANE_RUN_OLD="}, "",
      {.time = milliseconds(10000)}, {"KORVANE_RUN_OLD=new=value", "KORVANE_RUN_NEW="});
  unsetenv("KORVANE_RUN_KEPT");
  unsetenv("KORVANE_RUN_OLD");
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "kept new=value \n1\n");
}

TEST(RunTest, ProgramsThatCannotStart) {
  const struct {
    std::string program;
    std::string message;
  } cases[] = {
      {"korvane-no-such-program", "starting korvane-no-such-program: No such file or directory"},
      {"/nonexistent/korvane", "starting /nonexistent/korvane: No such file or directory"},
      {"/", "starting /: Permission denied"},
  };
  for (const auto& c : cases) {
    auto outcome = process::Run({c.program}, "", {.time = milliseconds(10000)});
    ASSERT_FALSE(outcome) << c.program;
    EXPECT_EQ(outcome.error().message(), c.message);
  }
}

TEST(RunTest, ChildThatIgnoresItsInputDoesNotKillUs) {
  const std::string input(1 << 22, 'x');
  auto outcome = process::Run({"true"}, input, {.time = milliseconds(10000)});
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->exit_code, 0);
}

// A descriptor that the caller left open without close-on-exec (as a
// shell's `exec 7<secret`) is closed in the child; its own three are not.
TEST(RunTest, ChildGetsNoDescriptorButItsPipes) {
  const int left_open = open("/dev/null", O_RDONLY);
  ASSERT_GE(left_open, 3);
  const std::string fd = std::to_string(left_open);
  auto outcome =
      process::Run({"sh", "-c", "for fd in 0 1 2 $0; do [ -e /proc/self/fd/$fd ] && echo $fd; done; exit 0", fd}, "",
                   {.time = milliseconds(10000)});
  close(left_open);
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "0\n1\n2\n");
}

TEST(RunTest, TimeLimitKillsTheChild) {
  auto outcome = process::Run({"sleep", "30"}, "", {.time = milliseconds(200)});
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().message(), "sleep did not finish within 200ms");
  EXPECT_TRUE(Is(outcome.error(), kTimedOut));
}

// Whether a process still runs (a zombie that waits for its reaper does not).
bool Running(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string skip, state;
  if (!(stat >> skip >> skip >> state)) return false;
  return state != "Z";
}

TEST(RunTest, TimeLimitAlsoEndsTheChildsHelpers) {
  const std::string pid_file = testing::TempDir() + "/helper.pid";
  auto outcome =
      process::Run({"sh", "-c", "sleep 30 & echo $! > \"$0\"; wait", pid_file}, "", {.time = milliseconds(500)});
  ASSERT_FALSE(outcome);
  std::string pid;
  std::ifstream(pid_file) >> pid;
  ASSERT_FALSE(pid.empty());
  for (int i = 0; i < 50 && Running(pid); ++i) std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(Running(pid));
}

TEST(RunTest, AddressSpaceLimitHoldsInTheChildOnly) {
  auto limited = process::Run({"sh", "-c", "ulimit -v"}, "", {.time = milliseconds(10000), .address_space = 256 << 20});
  ASSERT_TRUE(limited) << limited.error().message();
  EXPECT_EQ(limited->out, "262144\n");
  auto unlimited = process::Run({"sh", "-c", "ulimit -v"}, "", {.time = milliseconds(10000)});
  ASSERT_TRUE(unlimited) << unlimited.error().message();
  EXPECT_NE(unlimited->out, "262144\n");
}

// The processes whose parent is `parent`, zombies among them when asked.
std::vector<pid_t> ChildrenOf(pid_t parent, bool zombies = false) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // "pid (command) state ppid ...": the command may hold anything.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent && (zombies || state != "Z")) children.push_back(std::stoi(name));
  }
  return children;
}

// A helper whose child runs until it is killed: the helper is the parent
// that is killed.
const HelperWork kRunSleeper("run-sleeper", [](std::string_view) {
  (void)process::Run({"sleep", "60"}, "", {.time = milliseconds(60000)});
  return std::string("slept");
});

TEST(RunTest, ChildDiesWhenItsParentIsKilled) {
  auto server = Server::Start("work", kRunSleeper, {.time = milliseconds(60000)});
  ASSERT_TRUE(server) << server.error().message();
  std::thread asking([&] { (void)server->Ask(""); });
  pid_t parent = 0, child = 0;
  for (int i = 0; i < 500 && child == 0; ++i) {
    std::this_thread::sleep_for(milliseconds(20));
    for (pid_t helper : ChildrenOf(getpid())) {
      if (const std::vector<pid_t> sleepers = ChildrenOf(helper); !sleepers.empty()) {
        parent = helper;
        child = sleepers.front();
      }
    }
  }
  if (parent != 0) kill(parent, SIGKILL);
  asking.join();
  ASSERT_NE(child, 0);
  for (int i = 0; i < 150 && Running(std::to_string(child)); ++i) std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(Running(std::to_string(child)));
}

TEST(RunTest, DeathBySignal) {
  auto outcome = process::Run({"sh", "-c", "kill -TERM $$"}, "", {.time = milliseconds(10000)});
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().message(), "sh was killed by signal 15");
}

TEST(FindProgramTest, LooksOnPathForExecutableFiles) {
  EXPECT_FALSE(FindProgram("korvane-no-such-program"));
  ASSERT_TRUE(FindProgram("sh"));
  EXPECT_TRUE(FindProgram("sh")->ends_with("/sh"));
  EXPECT_FALSE(FindProgram(".."));  // a directory on every PATH entry's parent
}

TEST(RunTest, StandardOutputBeyondItsBoundKillsTheChild) {
  auto outcome = process::Run({"sh", "-c", "head -c 100000 /dev/zero; sleep 30"}, "",
                              {.time = milliseconds(60000), .output = 1000});
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().message(), "sh wrote more than 1000 bytes");
  EXPECT_TRUE(Is(outcome.error(), kOutputTooLarge));
}

TEST(RunTest, StandardErrorIsKeptUpToItsBound) {
  auto outcome =
      process::Run({"sh", "-c", "head -c 1000000 /dev/zero >&2; echo done"}, "", {.time = milliseconds(60000)});
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->err.size(), limits::kProgramMessageBytes);
  EXPECT_EQ(outcome->out, "done\n");
}

// The works of the helpers that these tests start, found by name in the
// helper (this test program started anew).
const HelperWork kEcho("echo", [](std::string_view request) { return "echo:" + std::string(request); });
const HelperWork kCounter("counter", [](std::string_view request) {
  static int asked = 0;  // the helper's own
  return std::to_string(++asked) + ":" + std::string(request);
});
const HelperWork kExit3("exit-3", [](std::string_view) -> std::string {
  (void)!write(STDERR_FILENO, "err", 3);
  _exit(3);
});
const HelperWork kLastWords("last-words", [](std::string_view) {
  (void)!write(STDERR_FILENO, "last words", 10);
  raise(SIGKILL);
  return std::string();
});
const HelperWork kSleep("sleep", [](std::string_view) {
  std::this_thread::sleep_for(std::chrono::seconds(60));
  return std::string();
});
const HelperWork kAllocate("allocate", [](std::string_view) {
  std::vector<std::unique_ptr<char[]>> held;
  for (;;) held.emplace_back(new char[1 << 20]);
  return std::string();
});
const HelperWork kTalkative("talkative", [](std::string_view) { return std::string(2000, 'x'); });
// What the helper started with: its threads, whether it may gain
// privileges, and which of the descriptors 0 to 9 it holds.
const HelperWork kItself("itself", [](std::string_view) {
  std::string answer;
  {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("Threads:") || line.starts_with("NoNewPrivs:")) answer += line + "\n";
    }
  }
  answer += "fds:";
  for (int fd = 0; fd < 10; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) answer += " " + std::to_string(fd);
  }
  return answer;
});
// Whether a file can be made in the directory that the request names.
const HelperWork kMakeFile("make-file", [](std::string_view dir) {
  const std::string path = std::string(dir) + "/made";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::string(std::strerror(errno));
  close(fd);
  return std::string("made");
});
// The clean-up's lock, which a copy forked while it was held could never
// take.
const HelperWork kTakeLock("take-lock", [](std::string_view) {
  interrupt::Guard guard;
  return std::string("taken");
});
const HelperWork kUseData("use-data", [](std::string_view) {
  std::vector<char> more(std::size_t{32} << 20, 1);
  return std::string(more.back() == 1 ? "used" : "lost");
});

constexpr Limits kWide = {.time = milliseconds(60000)};

// RunHelper: how the helper answered or ended, and each bound.
struct HelperCase {
  std::string name;
  const HelperWork* work;
  Limits limits;
  // What the call gives: the helper's exit code, signal and output, or
  // the message of its failure.
  HelperOutcome outcome;
  std::string failure = "";
};
void PrintTo(const HelperCase& c, std::ostream* os) { *os << c.name; }

const HelperCase kHelperCases[] = {
    {"Answers", &kEcho, kWide, {.out = "echo:x", .err = ""}},
    {"Exits", &kExit3, kWide, {.exit_code = 3, .out = "", .err = "err"}},
    {"DiesBySignal", &kLastWords, kWide, {.signal = SIGKILL, .out = "", .err = "last words"}},
    // Short, to time out soon: the helper sleeps far longer.
    {"TimedOut", &kSleep, {.time = milliseconds(1000)}, {}, "work did not finish within 1s"},
    {"AnswerBeyondItsBound",
     &kTalkative,
     {.time = milliseconds(60000), .output = 1000},
     {},
     "work wrote more than 1000 bytes"},
// The sanitizers map terabytes of shadow memory, and their allocators count
// against the data-size limit.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    {"OutOfMemory", &kAllocate, {.time = milliseconds(60000), .data = 256 << 20}, {}, "work ran out of memory"},
#endif
};

class RunHelperTest : public ::testing::TestWithParam<HelperCase> {};

TEST_P(RunHelperTest, GivesHowTheHelperAnsweredOrEnded) {
  const HelperCase& c = GetParam();
  auto outcome = RunHelper("work", *c.work, "x", c.limits);
  if (!c.failure.empty()) {
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message(), c.failure);
    return;
  }
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->exit_code, c.outcome.exit_code);
  EXPECT_EQ(outcome->signal, c.outcome.signal);
  EXPECT_EQ(outcome->out, c.outcome.out);
  EXPECT_EQ(outcome->err, c.outcome.err);
}

INSTANTIATE_TEST_SUITE_P(Process, RunHelperTest, ::testing::ValuesIn(kHelperCases),
                         [](const auto& info) { return info.param.name; });

// Server: one helper answers request after request, and keeps what it
// holds between them.
TEST(ServerTest, OneHelperAnswersInTurn) {
  auto server = Server::Start("work", kCounter, {.time = milliseconds(60000), .output = 2 << 20});
  ASSERT_TRUE(server) << server.error().message();
  for (const std::string& expected : std::vector<std::string>{"1:a", "2:", "3:" + std::string(1 << 20, 'x')}) {
    const std::string request = expected.substr(expected.find(':') + 1);
    auto answer = server->Ask(request);
    ASSERT_TRUE(answer) << answer.error().message();
    EXPECT_EQ(answer->exit_code, 0);
    EXPECT_EQ(answer->signal, 0);
    EXPECT_EQ(answer->out, expected);
  }
}

// A helper dropped once its answer is in is killed and, a moment later,
// reaped: none is left a zombie, however many were dropped.
TEST(ServerTest, DroppedHelpersAreReaped) {
  for (int i = 0; i < 20; ++i) {
    auto server = Server::Start("work", kEcho, {.time = milliseconds(60000)});
    ASSERT_TRUE(server) << server.error().message();
    ASSERT_TRUE(server->Ask("x"));
  }
  bool left = true;
  for (int i = 0; i < 500 && left; ++i) {
    left = !ChildrenOf(getpid(), /*zombies=*/true).empty();
    if (left) std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_FALSE(left);
}

// A helper that gives no answer is gone: it answers no more.
TEST(ServerTest, HelperThatEndedAnswersNoMore) {
  for (const HelperCase& c : kHelperCases) {
    if (c.work == &kEcho) continue;
    auto server = Server::Start("work", *c.work, c.limits);
    ASSERT_TRUE(server) << c.name << ": " << server.error().message();
    auto ended = server->Ask("x");
    ASSERT_TRUE(!ended || ended->exit_code != 0 || ended->signal != 0) << c.name;
    auto again = server->Ask("x");
    ASSERT_FALSE(again) << c.name;
    EXPECT_EQ(again.error().message(), "work has ended") << c.name;
  }
}

// A helper is this program started anew: one thread, however many this
// process has; no privileges to gain; no descriptor but its pipes, however
// many this process left open.
TEST(HelperTest, StartsAloneWithItsPipesOnly) {
  std::latch done(1);
  std::thread busy([&] { done.wait(); });
  const int left_open = open("/dev/null", O_RDONLY);
  ASSERT_GE(left_open, 3);
  ASSERT_LT(left_open, 10);
  auto outcome = RunHelper("work", kItself, "", kWide);
  close(left_open);
  done.count_down();
  busy.join();
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "Threads:\t1\nNoNewPrivs:\t1\nfds: 0 1 2");
}

bool HasLandlock() { return syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) >= 1; }

TEST(HelperTest, CannotMakeFiles) {
  if (!HasLandlock()) GTEST_SKIP() << "this kernel has no Landlock";
  auto outcome = RunHelper("work", kMakeFile, testing::TempDir(), kWide);
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, std::strerror(EACCES));
  EXPECT_FALSE(std::filesystem::exists(testing::TempDir() + "/made"));
}

// No lock of this process reaches a helper: it takes the clean-up's lock
// even while a thread here holds it.
TEST(HelperTest, TakesLocksThatThisProcessHolds) {
  auto server = Server::Start("work", kTakeLock, kWide);
  ASSERT_TRUE(server) << server.error().message();
  std::latch held(1), answered(1);
  std::thread holder([&] {
    interrupt::Guard guard;
    held.count_down();
    answered.wait();
  });
  held.wait();
  auto outcome = server->Ask("");
  answered.count_down();
  holder.join();
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "taken");
}

// A helper dies with this process, not with the thread that started it.
TEST(HelperTest, OutlivesTheThreadThatStartedIt) {
  std::optional<StatusOr<Server>> server;
  std::thread([&] { server.emplace(Server::Start("work", kEcho, kWide)); }).join();
  ASSERT_TRUE(*server) << (*server).error().message();
  auto outcome = (**server).Ask("a");
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "echo:a");
}

// The sanitizers map terabytes of shadow memory: no memory limit can hold.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The bound is the helper's own: a process that holds more data than the
// bound (as OCR's engines do) still gets helpers that work within it.
TEST(HelperTest, DataLimitIsTheHelpersOwn) {
  const auto held = std::make_unique<char[]>(std::size_t{200} << 20);
  std::memset(held.get(), 1, std::size_t{200} << 20);
  auto outcome = RunHelper("work", kUseData, "", {.time = milliseconds(60000), .data = 64 << 20});
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->out, "used");
}

bool LowerHardLimit(int resource, rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  return setrlimit(resource, &limit) == 0;
}

// An administrator's lower limit holds, and is no failure: a child gets
// the smaller of the two. Each in a helper, which may lower its own limits
// for good.
const HelperWork kUnderLowerAddressSpace("under-lower-address-space", [](std::string_view) {
  if (!LowerHardLimit(RLIMIT_AS, rlim_t{1} << 30)) return std::string("cannot lower");
  auto limited =
      process::Run({"sh", "-c", "ulimit -v"}, "", {.time = milliseconds(60000), .address_space = 2048ULL << 20});
  return limited ? limited->out : limited.error().message();
});
// A helper that uses less than the lower limit still works, one that uses
// more runs out.
const HelperWork kUnderLowerData("under-lower-data", [](std::string_view) {
  if (!LowerHardLimit(RLIMIT_DATA, rlim_t{200} << 20)) return std::string("cannot lower");
  auto used = RunHelper("work", kUseData, "", {.time = milliseconds(60000), .data = 512 << 20});
  auto exhausted = RunHelper("work", kAllocate, "", {.time = milliseconds(60000), .data = 512 << 20});
  return (used ? used->out : used.error().message()) + "; limit " + limits::DescribeBytes(DataLimitFor(512 << 20)) +
         "; exhausted: " + (exhausted ? std::string("no") : exhausted.error().message());
});

TEST(HelperTest, InheritedLowerLimitsHold) {
  const struct {
    const HelperWork* work;
    std::string out;
  } cases[] = {
      {&kUnderLowerAddressSpace, "1048576\n"},
      {&kUnderLowerData, "used; limit 200 MiB; exhausted: work ran out of memory"},
  };
  for (const auto& c : cases) {
    auto outcome = RunHelper("work", *c.work, "", kWide);
    ASSERT_TRUE(outcome) << c.work->name() << ": " << outcome.error().message();
    EXPECT_EQ(outcome->out, c.out) << c.work->name();
  }
}
#endif

}  // namespace
}  // namespace korvane::process
