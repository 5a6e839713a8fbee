#include "internal/document/ocr/pixel_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace korvane::extract {
namespace {

// Workers take pages of the given sizes in turn, as the OCR workers do, and
// record the most pixels held at once.
std::int64_t MostHeldAtOnce(std::int64_t capacity, const std::vector<std::int64_t>& pages, int workers) {
  PixelBudget budget(capacity);
  std::atomic<std::size_t> next{0};
  std::atomic<std::int64_t> held{0}, most{0};
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < workers; ++t) {
      threads.emplace_back([&] {
        for (std::size_t i; (i = next.fetch_add(1)) < pages.size();) {
          PixelBudget::Lease lease = budget.Acquire(pages[i]);
          const std::int64_t now = held += pages[i];
          for (std::int64_t seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          held -= pages[i];
        }
      });
    }
  }
  return most;
}

TEST(PixelBudgetTest, PagesHeldAtOnceStayWithinTheBudget) {
  const struct {
    const char* name;
    std::int64_t capacity;
    std::vector<std::int64_t> pages;
    std::int64_t most;  // the largest number of pixels that may be held at once
  } cases[] = {
      {"small pages run side by side", 100, std::vector<std::int64_t>(40, 10), 100},
      {"large pages one at a time", 100, std::vector<std::int64_t>(12, 60), 60},
      {"a page beyond the budget runs alone", 100, {30, 250, 30, 30, 250}, 250},
      {"mixed sizes", 100, {90, 10, 50, 50, 20, 70, 10, 100, 5, 95}, 100},
  };
  for (const auto& c : cases) {
    EXPECT_LE(MostHeldAtOnce(c.capacity, c.pages, 8), c.most) << c.name;
  }
}

}  // namespace
}  // namespace korvane::extract
