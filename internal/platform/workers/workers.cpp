/*
 * Hands out shared work: Share runs work(0) on the caller and up to threads - 1 helper threads,
 * and the counted overload passes every call one Items whose atomic counter gives each index to
 * exactly one caller.
 */
#include "internal/platform/workers/workers.h"

#include <system_error>
#include <thread>
#include <vector>

namespace korvane::workers {

std::optional<std::size_t> Items::Next() {
  // fetch_add gives every caller its own index, even under contention; indices at or past count_
  // mean nothing is left.
  const std::size_t item = next_.fetch_add(1);
  if (item >= count_) return std::nullopt;
  return item;
}

void Items::Stop() { next_ = count_; }

void Share(std::size_t threads, const std::function<void(std::size_t worker)>& work) {
  // jthreads join when this vector is destroyed on return, so the captured reference to work
  // outlives every helper's call.
  std::vector<std::jthread> helpers;
  for (std::size_t w = 1; w < threads; ++w) {
    try {
      helpers.emplace_back([&work, w] { work(w); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those running, and this one, go on
    }
  }
  work(0);
}

void Share(std::size_t threads, std::size_t count, const std::function<void(std::size_t worker, Items& items)>& work) {
  Items items(count);
  Share(threads, [&](std::size_t worker) { work(worker, items); });
}

}  // namespace korvane::workers
