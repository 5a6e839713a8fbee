#ifndef KORVANE_INTERNAL_PLATFORM_CONTEXT_CONTEXT_H_
#define KORVANE_INTERNAL_PLATFORM_CONTEXT_CONTEXT_H_

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "internal/platform/errors/errors.h"

namespace korvane {

// The error of a context that was cancelled ("context canceled").
extern const Error kCanceled;
// The error of a context whose deadline passed ("context deadline exceeded").
extern const Error kDeadlineExceeded;

// The run context handed down through a command: it can be cancelled, and
// cancellation flows from a parent to every context derived from it.
// Copies share one state; a Context is safe to use from any thread.
class Context {
 public:
  using Clock = std::chrono::steady_clock;

  // A context that is never cancelled and has no deadline.
  static Context Background();

  // A child that is cancelled when `cancel` is called or the parent is.
  struct WithCancelResult;
  static WithCancelResult WithCancel(const Context& parent);
  // A child that is cancelled like WithCancel and also once `timeout` has
  // passed; the deadline is observed by `Err` and `Done`.
  static WithCancelResult WithTimeout(const Context& parent, Clock::duration timeout);

  // None while the context is live, else kCanceled or kDeadlineExceeded.
  std::optional<Error> Err() const;
  bool Done() const { return Err().has_value(); }

  // Stops when the context is cancelled (deadlines are not pushed through
  // the token; poll `Err` where they matter). Use it to wait for
  // cancellation together with another signal, e.g. with
  // std::condition_variable_any::wait(lock, token, predicate).
  std::stop_token StopToken() const;

  // The deadline, when one applies (the earliest along the parent chain).
  std::optional<Clock::time_point> Deadline() const;

  struct State;

 private:
  explicit Context(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

struct Context::WithCancelResult {
  Context context;
  std::function<void()> cancel;
};

}  // namespace korvane

#endif  // KORVANE_INTERNAL_PLATFORM_CONTEXT_CONTEXT_H_
