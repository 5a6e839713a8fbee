#include "internal/platform/workers/workers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "internal/platform/limits/limits.h"
#include "internal/platform/workers/testing/no_room_for_threads.h"

namespace korvane::workers {
namespace {

constexpr std::size_t kItems = 1000;

// What a shared run did: how often each item was taken, and which workers
// took part.
struct Shared {
  std::vector<int> taken = std::vector<int>(kItems, 0);
  std::set<std::size_t> workers;
  bool zero_on_caller = false;
};

Shared ShareItems(std::size_t threads) {
  Shared run;
  std::atomic<std::size_t> next{0};
  std::mutex mu;
  const std::thread::id caller = std::this_thread::get_id();
  Share(threads, [&](std::size_t worker) {
    {
      std::lock_guard lock(mu);
      run.workers.insert(worker);
      if (worker == 0) run.zero_on_caller = std::this_thread::get_id() == caller;
    }
    for (std::size_t i; (i = next.fetch_add(1)) < kItems;) ++run.taken[i];
  });
  return run;
}

class ShareTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ShareTest, EveryItemOnceWorkerZeroOnTheCaller) {
  const std::size_t threads = GetParam();
  const Shared run = ShareItems(threads);
  EXPECT_THAT(run.taken, ::testing::Each(1));
  EXPECT_TRUE(run.zero_on_caller);
  EXPECT_EQ(run.workers.size(), std::max<std::size_t>(threads, 1));
  EXPECT_EQ(*run.workers.rbegin(), std::max<std::size_t>(threads, 1) - 1);
}

INSTANTIATE_TEST_SUITE_P(Threads, ShareTest, ::testing::Values(0, 1, 4, 64));

// Where no thread can start, the calling thread does all the work.
TEST(ShareDeathTest, NoRoomForThreadsLeavesTheWorkToTheCaller) {
  if (limits::kSanitizerShadowMemory) GTEST_SKIP() << "an address-space limit cannot hold under a sanitizer";
  EXPECT_EXIT(
      {
        if (!testing::LeaveNoRoomForThreads()) _exit(2);
        const Shared run = ShareItems(8);
        const bool all_once = std::all_of(run.taken.begin(), run.taken.end(), [](int n) { return n == 1; });
        _exit(all_once && run.workers == std::set<std::size_t>{0} && run.zero_on_caller ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace korvane::workers
