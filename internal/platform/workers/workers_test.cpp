#include "internal/platform/workers/workers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>
#include <optional>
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

// Every worker takes items until none is left; one stops the handing out
// after the item `stop_after`, when given.
Shared ShareItems(std::size_t threads, std::optional<std::size_t> stop_after = std::nullopt) {
  Shared run;
  std::mutex mu;
  const std::thread::id caller = std::this_thread::get_id();
  Share(threads, kItems, [&](std::size_t worker, Items& items) {
    {
      std::lock_guard lock(mu);
      run.workers.insert(worker);
      if (worker == 0) run.zero_on_caller = std::this_thread::get_id() == caller;
    }
    while (const auto item = items.Next()) {
      ++run.taken[*item];
      if (item == stop_after) items.Stop();
    }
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

// The items before the one after which the handing out stopped have all
// been handed out; none is handed out twice, and one thread takes none
// after it.
TEST_P(ShareTest, StoppedItemsAreNotHandedOut) {
  constexpr std::size_t kStopAfter = 100;
  const std::size_t threads = GetParam();
  const Shared run = ShareItems(threads, kStopAfter);
  for (std::size_t i = 0; i < kItems; ++i) {
    EXPECT_LE(run.taken[i], 1) << i;
    if (i <= kStopAfter) {
      EXPECT_EQ(run.taken[i], 1) << i;
    } else if (threads <= 1) {
      EXPECT_EQ(run.taken[i], 0) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, ShareTest, ::testing::Values(0, 1, 4, 64));

TEST(ItemsTest, EachOnceInOrderUntilAllOrStopped) {
  Items all(2);
  EXPECT_EQ(all.Next(), 0u);
  EXPECT_EQ(all.Next(), 1u);
  EXPECT_EQ(all.Next(), std::nullopt);
  EXPECT_EQ(all.Next(), std::nullopt);
  Items stopped(3);
  EXPECT_EQ(stopped.Next(), 0u);
  stopped.Stop();
  EXPECT_EQ(stopped.Next(), std::nullopt);
  Items none(0);
  EXPECT_EQ(none.Next(), std::nullopt);
}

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
