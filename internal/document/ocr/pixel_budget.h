#ifndef KORVANE_INTERNAL_DOCUMENT_OCR_PIXEL_BUDGET_H_
#define KORVANE_INTERNAL_DOCUMENT_OCR_PIXEL_BUDGET_H_

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace korvane::extract {

// Bounds the pixels of the page images that parallel workers hold at once,
// so that memory follows the budget rather than the number of cores.
class PixelBudget {
 public:
  explicit PixelBudget(std::int64_t capacity) : capacity_(capacity) {}
  PixelBudget(const PixelBudget&) = delete;
  PixelBudget& operator=(const PixelBudget&) = delete;

  // Pixels held until it is destroyed.
  class Lease {
   public:
    Lease(Lease&& other) noexcept : budget_(other.budget_), pixels_(other.pixels_) { other.budget_ = nullptr; }
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (budget_ != nullptr) budget_->Release(pixels_);
    }

   private:
    friend class PixelBudget;
    Lease(PixelBudget* budget, std::int64_t pixels) : budget_(budget), pixels_(pixels) {}
    PixelBudget* budget_;
    std::int64_t pixels_;
  };

  // Waits until `pixels` more fit; an image larger than the whole budget
  // waits until it is alone.
  Lease Acquire(std::int64_t pixels);

 private:
  void Release(std::int64_t pixels);

  const std::int64_t capacity_;
  std::mutex mu_;
  std::condition_variable freed_;
  std::int64_t held_ = 0;
};

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OCR_PIXEL_BUDGET_H_
