#ifndef KORVANE_INTERNAL_PLATFORM_WORKERS_WORKERS_H_
#define KORVANE_INTERNAL_PLATFORM_WORKERS_WORKERS_H_

#include <cstddef>
#include <functional>

// Work shared among threads. A process may be allowed fewer threads than it
// asks for (a limit on threads, or on memory for their stacks): the work is
// then done by fewer, more slowly, instead of failing.
namespace korvane::workers {

// Calls `work(0)` on the calling thread and `work(1)`, `work(2)` … on
// helper threads, `threads` calls in all, or as many as threads could be
// started (at least the call on the calling thread), and returns when every
// call has returned. So that no work is lost when fewer run, each call takes
// its share from a counter that all share until none is left. `work` must
// not throw.
void Share(std::size_t threads, const std::function<void(std::size_t worker)>& work);

}  // namespace korvane::workers

#endif  // KORVANE_INTERNAL_PLATFORM_WORKERS_WORKERS_H_
