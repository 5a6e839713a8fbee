#include "internal/platform/process/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

TEST(RunTest, ChildDiesWhenItsParentIsKilled) {
  const std::string pid_file = ::testing::TempDir() + "/orphan.pid";
  std::filesystem::remove(pid_file);
  const pid_t parent = fork();
  if (parent == 0) {
    (void)process::Run({"sh", "-c", "echo $$ > \"$0\"; exec sleep 30", pid_file}, "", {.time = milliseconds(60000)});
    _exit(0);
  }
  std::string pid;
  for (int i = 0; i < 250 && pid.empty(); ++i) {
    std::this_thread::sleep_for(milliseconds(20));
    std::ifstream(pid_file) >> pid;
  }
  kill(parent, SIGKILL);
  waitpid(parent, nullptr, 0);
  ASSERT_FALSE(pid.empty());
  for (int i = 0; i < 150 && Running(pid); ++i) std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(Running(pid));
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

// RunForked: how the copy ended, and each bound.
struct ForkedCase {
  std::string name;
  std::function<int()> work;
  Limits limits;
  // What the call gives: the copy's exit code, signal and output, or the
  // message of its failure.
  Forked forked;
  std::string failure = "";
};
void PrintTo(const ForkedCase& c, std::ostream* os) { *os << c.name; }

const ForkedCase kForkedCases[] = {
    {"Exits",
     [] {
       (void)!write(STDOUT_FILENO, "out", 3);
       (void)!write(STDERR_FILENO, "err", 3);
       return 3;
     },
     {.time = milliseconds(10000)},
     {.exit_code = 3, .out = "out", .err = "err"}},
    {"DiesBySignal",
     [] {
       raise(SIGKILL);
       return 0;
     },
     {.time = milliseconds(10000)},
     {.signal = SIGKILL, .out = "", .err = ""}},
    {"TimedOut",
     [] {
       std::this_thread::sleep_for(std::chrono::seconds(30));
       return 0;
     },
     {.time = milliseconds(200)},
     {.out = "", .err = ""},
     "work did not finish within 200ms"},
// The sanitizers map terabytes of shadow memory, and their allocators count
// against the data-size limit.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    {"OutOfMemory",
     [] {
       std::vector<std::unique_ptr<char[]>> held;
       for (;;) held.emplace_back(new char[1 << 20]);
       return 0;
     },
     {.time = milliseconds(10000), .data = 256 << 20},
     {.out = "", .err = ""},
     "work ran out of memory"},
#endif
};

class RunForkedTest : public ::testing::TestWithParam<ForkedCase> {};

TEST_P(RunForkedTest, GivesHowTheCopyEnded) {
  const ForkedCase& c = GetParam();
  auto forked = RunForked("work", c.work, c.limits);
  if (!c.failure.empty()) {
    ASSERT_FALSE(forked);
    EXPECT_EQ(forked.error().message(), c.failure);
    return;
  }
  ASSERT_TRUE(forked) << forked.error().message();
  EXPECT_EQ(forked->exit_code, c.forked.exit_code);
  EXPECT_EQ(forked->signal, c.forked.signal);
  EXPECT_EQ(forked->out, c.forked.out);
  EXPECT_EQ(forked->err, c.forked.err);
}

INSTANTIATE_TEST_SUITE_P(Process, RunForkedTest, ::testing::ValuesIn(kForkedCases),
                         [](const auto& info) { return info.param.name; });

// A fork waits for the holds on other threads: the copy sees what the
// holding thread did before it let go, never half of it.
TEST(ForkHoldTest, AForkWaitsForTheHold) {
  std::atomic<bool> holding{false}, done{false};
  std::latch forked_once(1);
  std::thread holder([&] {
    {
      const ForkHold hold;
      holding = true;
      std::this_thread::sleep_for(milliseconds(100));
      done = true;
    }
    forked_once.wait();  // not ended when the fork comes, as in the program
  });
  while (!holding) std::this_thread::yield();
  auto forked = RunForked("work", [&] { return done ? 0 : 1; }, {.time = milliseconds(10000)});
  forked_once.count_down();
  holder.join();
  ASSERT_TRUE(forked) << forked.error().message();
  EXPECT_EQ(forked->exit_code, 0);
}

// Server: one copy answers request after request, and keeps what it holds
// between them.
TEST(ServerTest, OneCopyAnswersInTurn) {
  int asked = 0;  // the copy's own, once forked
  auto server = Server::Start(
      "work", [&](std::string_view request) { return std::to_string(++asked) + ":" + std::string(request); },
      {.time = milliseconds(10000)});
  ASSERT_TRUE(server) << server.error().message();
  for (const std::string& expected : std::vector<std::string>{"1:a", "2:", "3:" + std::string(1 << 20, 'x')}) {
    const std::string request = expected.substr(expected.find(':') + 1);
    auto answer = server->Ask(request);
    ASSERT_TRUE(answer) << answer.error().message();
    EXPECT_EQ(answer->exit_code, 0);
    EXPECT_EQ(answer->signal, 0);
    EXPECT_EQ(answer->out, expected);
  }
  EXPECT_EQ(asked, 0);
}

// How a copy that gives no answer ended, and that it answers no more.
struct ServerEndCase {
  std::string name;
  std::function<std::string(std::string_view)> answer;
  Forked ended;
  std::string failure = "";
};
void PrintTo(const ServerEndCase& c, std::ostream* os) { *os << c.name; }

const ServerEndCase kServerEnds[] = {
    {"DiesBySignal",
     [](std::string_view) {
       (void)!write(STDERR_FILENO, "last words", 10);
       raise(SIGKILL);
       return std::string();
     },
     {.signal = SIGKILL, .out = "", .err = "last words"}},
    {"Exits",
     [](std::string_view) {
       _exit(4);
       return std::string();
     },
     {.exit_code = 4, .out = "", .err = ""}},
    {"TimedOut",
     [](std::string_view) {
       std::this_thread::sleep_for(std::chrono::seconds(30));
       return std::string();
     },
     {},
     "work did not finish within 200ms"},
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    {"OutOfMemory",
     [](std::string_view) {
       std::vector<std::unique_ptr<char[]>> held;
       for (;;) held.emplace_back(new char[1 << 20]);
       return std::string();
     },
     {},
     "work ran out of memory"},
#endif
};

class ServerEndTest : public ::testing::TestWithParam<ServerEndCase> {};

TEST_P(ServerEndTest, TellsHowTheCopyEndedAndAnswersNoMore) {
  const ServerEndCase& c = GetParam();
  auto server = Server::Start("work", c.answer, {.time = milliseconds(200), .data = 256 << 20});
  ASSERT_TRUE(server) << server.error().message();
  auto ended = server->Ask("x");
  if (!c.failure.empty()) {
    ASSERT_FALSE(ended);
    EXPECT_EQ(ended.error().message(), c.failure);
  } else {
    ASSERT_TRUE(ended) << ended.error().message();
    EXPECT_EQ(ended->exit_code, c.ended.exit_code);
    EXPECT_EQ(ended->signal, c.ended.signal);
    EXPECT_EQ(ended->err, c.ended.err);
  }
  auto again = server->Ask("x");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(), "work has ended");
}

INSTANTIATE_TEST_SUITE_P(Process, ServerEndTest, ::testing::ValuesIn(kServerEnds),
                         [](const auto& info) { return info.param.name; });

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The bound is on what the copy takes: a process that holds more data than
// the bound (as OCR's engines do) still gets copies that work within it.
TEST(RunForkedDataTest, CountsBeyondWhatTheCopyInherits) {
  const auto held = std::make_unique<char[]>(std::size_t{200} << 20);  // mapped, so counted as data
  auto forked = RunForked("work",
                          [] {
                            std::vector<char> more(std::size_t{32} << 20, 1);
                            return more.back() == 1 ? 0 : 1;
                          },
                          {.time = milliseconds(10000), .data = 64 << 20});
  ASSERT_TRUE(forked) << forked.error().message();
  EXPECT_EQ(forked->exit_code, 0);
  EXPECT_NE(held.get(), nullptr);
}
#endif

}  // namespace
}  // namespace korvane::process
