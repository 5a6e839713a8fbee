#include "internal/platform/workers/workers.h"

#include <system_error>
#include <thread>
#include <vector>

namespace korvane::workers {

void Share(std::size_t threads, const std::function<void(std::size_t worker)>& work) {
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

}  // namespace korvane::workers
