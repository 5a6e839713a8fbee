/*
 * Implements cancellable contexts as a tree of shared State objects: each child points to its
 * parent's state, copies the parent's deadline, and registers a stop_callback on the parent's
 * stop_source so that cancellation spreads downward. Cancel records the first cause under the
 * mutex and only then stops the source. Deadlines are noticed only when Err is polled, which also
 * pulls a cancellation from the parent chain.
 */
#include "internal/platform/context/context.h"

#include <mutex>

namespace korvane {

const Error kCanceled = Error::Sentinel("context canceled");
const Error kDeadlineExceeded = Error::Sentinel("context deadline exceeded");

struct Context::State {
  std::stop_source source;
  std::shared_ptr<State> parent;
  std::optional<Clock::time_point> deadline;
  std::mutex mu;
  std::optional<Error> err;  // set once, before source is stopped
  // Carries the parent's cancellation into this state.
  std::optional<std::stop_callback<std::function<void()>>> from_parent;

  // The first cause wins; later calls return without touching err or the source.
  void Cancel(const Error& why) {
    {
      std::lock_guard lock(mu);
      if (err) return;
      err = why;
    }
    // request_stop runs outside the lock because it runs children's callbacks synchronously, and
    // each callback locks this state's mu to read err.
    source.request_stop();
  }

  std::optional<Error> Err() {
    {
      std::lock_guard lock(mu);
      if (err) return err;
    }
    // The deadline is checked only here; passing it cancels this state, which also stops its
    // children. The lock is taken again because another cause may have been recorded first.
    if (deadline && Clock::now() >= *deadline) {
      Cancel(kDeadlineExceeded);
      std::lock_guard lock(mu);
      return err;
    }
    // Asking the parent lets a parent's passed deadline reach this child, since deadlines never go
    // through the stop token.
    if (parent) {
      if (auto e = parent->Err()) {
        Cancel(*e);
        return e;
      }
    }
    return std::nullopt;
  }
};

Context Context::Background() {
  static const std::shared_ptr<State> background = std::make_shared<State>();
  return Context(background);
}

Context::WithCancelResult Context::WithCancel(const Context& parent) {
  auto state = std::make_shared<State>();
  state->parent = parent.state_;
  // Inheriting the parent's deadline keeps Deadline the earliest along the chain.
  state->deadline = parent.Deadline();
  // The callback is stored inside the child's state, so capturing weak pointers avoids an
  // ownership cycle and does not keep the parent alive. If the parent is already stopped,
  // stop_callback runs at once, and the child is born cancelled.
  std::weak_ptr<State> weak = state;
  std::weak_ptr<State> weak_parent = parent.state_;
  state->from_parent.emplace(parent.state_->source.get_token(), std::function<void()>([weak, weak_parent] {
                               auto self = weak.lock();
                               auto up = weak_parent.lock();
                               if (!self || !up) return;
                               std::optional<Error> why;
                               {
                                 std::lock_guard lock(up->mu);
                                 why = up->err;
                               }
                               // err is set before request_stop, so the parent's cause is normally
                               // present; kCanceled covers an empty value.
                               self->Cancel(why.value_or(kCanceled));
                             }));
  // Calling cancel after the context is gone does nothing; repeated calls keep the first cause.
  return {Context(state), [weak] {
            if (auto self = weak.lock()) self->Cancel(kCanceled);
          }};
}

Context::WithCancelResult Context::WithTimeout(const Context& parent, Clock::duration timeout) {
  WithCancelResult result = WithCancel(parent);
  Clock::time_point deadline = Clock::now() + timeout;
  auto& state = *result.context.state_;
  // A timeout only tightens the deadline: with the parent's deadline at now+5s, a 10s timeout
  // keeps now+5s.
  if (!state.deadline || deadline < *state.deadline) state.deadline = deadline;
  return result;
}

std::optional<Error> Context::Err() const { return state_->Err(); }

std::stop_token Context::StopToken() const { return state_->source.get_token(); }

std::optional<Context::Clock::time_point> Context::Deadline() const { return state_->deadline; }

}  // namespace korvane
