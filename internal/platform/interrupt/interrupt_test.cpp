/*
 * Death tests for the interrupt clean-up. In each one, gtest forks a child, which calls Install,
 * records children or paths under a Guard, and then raises a signal or calls OutputClosed. Once
 * that child has died, the parent checks how it ended and what is left on disk and in /proc. Each
 * fixture names its directory by the test's pid, and by the signal as well where the test is
 * parameterized.
 */
#include "internal/platform/interrupt/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "internal/platform/limits/limits.h"
#include "internal/platform/workers/testing/no_room_for_threads.h"

namespace korvane::interrupt {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Whether a process still runs (a zombie that waits for its reaper does not).
bool Running(pid_t pid) {
  // Takes the third whitespace-separated field of /proc/PID/stat, the state letter. The commands
  // checked here, sh and sleep, have no spaces in their names. A pid with no stat file counts as
  // not running.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string skip, state;
  if (!(stat >> skip >> skip >> state)) return false;
  return state != "Z";
}

bool GoneWithin(pid_t pid, milliseconds limit) {
  // Polls every 20 ms. For example, a limit of 3000 ms gives up to 150 checks plus a final one.
  for (auto waited = milliseconds(0); waited < limit; waited += milliseconds(20)) {
    if (!Running(pid)) return true;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return !Running(pid);
}

class InterruptDeathTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("korvane-interrupt-test-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // In the dying process: a recorded child that leads its own group and
  // has a helper of its own, and a recorded directory with a file in it.
  void StartRunLikeResources() const {
    fs::create_directories(dir_ / "run");
    std::ofstream(dir_ / "run" / "page.tmp") << "x";
    // setpgid is called in both child and parent, so the group exists before Guard records it,
    // whichever process runs first.
    const pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);
      // Without this, sh and sleep would hold the death test's pipe open, and the parent would
      // keep waiting for it.
      close_range(3, ~0U, 0);  // the test's own pipes stay with the test
      // $0 is the helper.pid path. The backgrounded sleep stays in the child's group, so it is
      // reached only if the clean-up kills the whole group.
      execlp("sh", "sh", "-c", "sleep 60 & echo $! > \"$0\"; wait", (dir_ / "helper.pid").c_str(), nullptr);
      _exit(127);
    }
    setpgid(child, child);
    {
      Guard guard;
      guard.AddGroup(child);
      guard.AddPath((dir_ / "run").string());
      // Checks that the clean-up also copes with a recorded path that does not exist.
      guard.AddPath((dir_ / "never-made").string());
    }
    // Waits until the helper's pid is written, so that the signal never arrives before the helper
    // exists.
    while (!fs::exists(dir_ / "helper.pid") || fs::file_size(dir_ / "helper.pid") == 0) {
      std::this_thread::sleep_for(milliseconds(10));
    }
  }

  pid_t HelperPid() const {
    pid_t pid = 0;
    std::ifstream(dir_ / "helper.pid") >> pid;
    return pid;
  }

  fs::path dir_;
};

TEST_P(InterruptDeathTest, SignalEndsChildGroupsRemovesPathsAndKillsByTheSignal) {
  const int sig = GetParam();
  EXPECT_EXIT(
      {
        ASSERT_TRUE(Install());
        StartRunLikeResources();
        kill(getpid(), sig);
        for (;;) pause();
      },
      ::testing::KilledBySignal(sig), "");
  EXPECT_FALSE(fs::exists(dir_ / "run"));
  const pid_t helper = HelperPid();
  ASSERT_GT(helper, 0);
  // The orphaned helper is reaped by some other process, so /proc is polled instead of waitpid.
  EXPECT_TRUE(GoneWithin(helper, milliseconds(3000))) << "helper " << helper << " survived";
}

// Names each case by the signal's abbreviation, such as INT, TERM or HUP.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptDeathTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

class InterruptKeepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvane-interrupt-kept-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST(InterruptTest, ClosedOutputEndsAsSigpipeAfterTheCleanUp) {
  const fs::path dir = fs::temp_directory_path() / ("korvane-interrupt-pipe-" + std::to_string(getpid()));
  EXPECT_EXIT(
      {
        ASSERT_TRUE(Install());
        fs::create_directories(dir);
        Guard().AddPath(dir.string());
        OutputClosed();
      },
      ::testing::KilledBySignal(SIGPIPE), "");
  // The directory is made only inside the dying child, so if it still exists here, the clean-up
  // did not remove it.
  EXPECT_FALSE(fs::exists(dir));
}

// Because SIGHUP is ignored before Install, it is neither blocked nor waited for. The kill is
// therefore discarded, and the child reaches _exit(7).
TEST(InterruptTest, SignalIgnoredAtStartStaysIgnored) {
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        ASSERT_TRUE(Install());
        kill(getpid(), SIGHUP);
        std::this_thread::sleep_for(milliseconds(200));
        _exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

// Without room for the thread's stack, as under a tight `ulimit -v`.
TEST(InterruptTest, ThreadThatCannotStartFailsAndLeavesTheMask) {
  if (limits::kSanitizerShadowMemory) GTEST_SKIP() << "an address-space limit cannot hold under a sanitizer";
  // Success needs the exact text of the EAGAIN reason and a mask with SIGINT and SIGPIPE unblocked
  // again.
  EXPECT_EXIT(
      {
        if (!workers::testing::LeaveNoRoomForThreads()) _exit(2);
        const Status installed = Install();
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        const bool named = !installed && installed.error().message() ==
                                             "starting the thread that waits for signals: Resource temporarily "
                                             "unavailable";
        _exit(named && !sigismember(&mask, SIGINT) && !sigismember(&mask, SIGPIPE) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A path and a group that were added and then removed under one Guard must survive the SIGTERM
// clean-up.
TEST_F(InterruptKeepTest, ForgottenPathsAndGroupsAreLeftAlone) {
  EXPECT_EXIT(
      {
        ASSERT_TRUE(Install());
        const pid_t child = fork();
        if (child == 0) {
          setpgid(0, 0);
          close_range(3, ~0U, 0);
          execlp("sleep", "sleep", "60", nullptr);
          _exit(127);
        }
        setpgid(child, child);
        std::ofstream(dir_ / "child.pid") << child;
        {
          Guard guard;
          guard.AddPath(dir_.string());
          guard.AddGroup(child);
          guard.RemovePath(dir_.string());
          guard.RemoveGroup(child);
        }
        kill(getpid(), SIGTERM);
        for (;;) pause();
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(fs::exists(dir_));
  pid_t child = 0;
  std::ifstream(dir_ / "child.pid") >> child;
  ASSERT_GT(child, 1);
  // The sleep child outlived the clean-up, so it is killed here, since nothing else would end it.
  EXPECT_TRUE(Running(child));
  kill(child, SIGKILL);
}

}  // namespace
}  // namespace korvane::interrupt
