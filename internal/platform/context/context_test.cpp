/*
 * Checks how contexts made by Context::Background, WithCancel and WithTimeout report being done,
 * through Err, Done, StopToken and Deadline. Cancellation flows from a parent to its children,
 * whether they already exist or are made later, and never back up. A child also reports its
 * parent's deadline.
 */
#include "internal/platform/context/context.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace korvane {
namespace {

using namespace std::chrono_literals;

TEST(ContextTest, BackgroundIsNeverDone) {
  Context ctx = Context::Background();
  EXPECT_FALSE(ctx.Err().has_value());
  EXPECT_FALSE(ctx.StopToken().stop_requested());
  EXPECT_FALSE(ctx.Deadline().has_value());
}

TEST(ContextTest, CancelReachesChildrenButNotParent) {
  auto parent = Context::WithCancel(Context::Background());
  auto child = Context::WithCancel(parent.context);
  child.cancel();
  EXPECT_FALSE(parent.context.Done());
  ASSERT_TRUE(child.context.Err().has_value());
  EXPECT_EQ(child.context.Err()->message(), "context canceled");

  // Made after the child's own cancel, so this checks that the parent's cancel reaches a child
  // that was never cancelled itself.
  auto sibling = Context::WithCancel(parent.context);
  parent.cancel();
  ASSERT_TRUE(sibling.context.Err().has_value());
  EXPECT_TRUE(Is(*sibling.context.Err(), kCanceled));
  EXPECT_TRUE(sibling.context.StopToken().stop_requested());
}

TEST(ContextTest, ChildOfCancelledParentStartsCancelled) {
  auto parent = Context::WithCancel(Context::Background());
  parent.cancel();
  auto child = Context::WithCancel(parent.context);
  EXPECT_TRUE(child.context.Done());
  EXPECT_TRUE(child.context.StopToken().stop_requested());
}

TEST(ContextTest, DeadlinePasses) {
  // With a zero timeout the test expects the context to be done as soon as WithTimeout returns.
  auto timed = Context::WithTimeout(Context::Background(), 0s);
  ASSERT_TRUE(timed.context.Err().has_value());
  EXPECT_TRUE(Is(*timed.context.Err(), kDeadlineExceeded));
  EXPECT_EQ(timed.context.Err()->message(), "context deadline exceeded");

  auto roomy = Context::WithTimeout(Context::Background(), 1h);
  EXPECT_FALSE(roomy.context.Done());
  auto child = Context::WithCancel(roomy.context);
  // A cancel-only child reports the same deadline as its timed parent.
  EXPECT_EQ(child.context.Deadline(), roomy.context.Deadline());
}

TEST(ContextTest, WaitTogetherWithAnotherSignal) {
  auto run = Context::WithCancel(Context::Background());
  std::mutex mu;
  std::condition_variable_any cv;
  bool done = false;
  // The cancel may run before or after the wait starts. The stop-token overload of wait checks
  // stop_requested before blocking, so either order ends the wait.
  std::jthread canceller([&] { run.cancel(); });
  std::unique_lock lock(mu);
  // This gives the predicate's last value. done is never set, so false shows that the wait ended
  // through the stop token and not through a notify.
  bool finished = cv.wait(lock, run.context.StopToken(), [&] { return done; });
  EXPECT_FALSE(finished);
  EXPECT_TRUE(run.context.Done());
}

}  // namespace
}  // namespace korvane
