/*
 * Counts the pixels held under a mutex; Acquire waits until a request fits, and each Lease's
 * destructor releases its pixels and wakes all waiters.
 */
#include "internal/document/ocr/pixel_budget.h"

namespace korvane::extract {

PixelBudget::Lease PixelBudget::Acquire(std::int64_t pixels) {
  std::unique_lock lock(mu_);
  // When nothing is held, any size is admitted, so with a capacity of 100 a 250-pixel page still
  // runs, alone.
  freed_.wait(lock, [&] { return held_ == 0 || held_ + pixels <= capacity_; });
  held_ += pixels;
  return Lease(this, pixels);
}

void PixelBudget::Release(std::int64_t pixels) {
  {
    std::lock_guard lock(mu_);
    held_ -= pixels;
  }
  freed_.notify_all();
}

}  // namespace korvane::extract
