#ifndef KORVANE_INTERNAL_DOCUMENT_OCR_PIX_H_
#define KORVANE_INTERNAL_DOCUMENT_OCR_PIX_H_

#include <leptonica/allheaders.h>

#include <memory>

namespace korvane::extract {

// Frees through the leptonica that the program loaded at run time.
struct PixDeleter {
  void operator()(Pix* pix) const;
};
// An owned leptonica image.
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OCR_PIX_H_
