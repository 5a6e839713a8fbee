#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_PIX_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_PIX_H_

#include <leptonica/allheaders.h>

#include <memory>

namespace korvane::extract {

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
// An owned leptonica image.
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// Images larger than this are refused rather than handed to OCR, which
// would take minutes and gigabytes on them (an A4 page at 300 dpi has
// about 8.7 million pixels).
inline constexpr double kMaxImagePixels = 100e6;

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_PIX_H_
