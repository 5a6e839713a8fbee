#ifndef KORVANE_INTERNAL_PLATFORM_WORKERS_WORKERS_H_
#define KORVANE_INTERNAL_PLATFORM_WORKERS_WORKERS_H_

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>

// Work shared among threads. A process may be allowed fewer threads than it
// asks for (a limit on threads, or on memory for their stacks): the work is
// then done by fewer, more slowly, instead of failing.
namespace korvane::workers {

// The items of shared work, 0 to count - 1, handed out in order, each once,
// to whichever worker asks first.
class Items {
 public:
  explicit Items(std::size_t count) : count_(count) {}
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;

  // The next item; none once every item is handed out, or after Stop.
  std::optional<std::size_t> Next();
  // Hands out no more items. Those handed out before are still worked on.
  void Stop();

 private:
  const std::size_t count_;
  std::atomic<std::size_t> next_{0};
};

// Calls `work(0)` on the calling thread and `work(1)`, `work(2)` … on
// helper threads, `threads` calls in all, or as many as threads could be
// started (at least the call on the calling thread), and returns when every
// call has returned. So that no work is lost when fewer run, the calls take
// their work from a source that they all share. `work` must not throw.
void Share(std::size_t threads, const std::function<void(std::size_t worker)>& work);

// Share for `count` items: the calls take their items from one Items, so
// every item is handed out once however many threads run.
void Share(std::size_t threads, std::size_t count, const std::function<void(std::size_t worker, Items& items)>& work);

}  // namespace korvane::workers

#endif  // KORVANE_INTERNAL_PLATFORM_WORKERS_WORKERS_H_
