/*
 * Extracts text from an image file by OCR using Leptonica's readers. The header is checked for
 * size, the frames are counted, and RecognisePages receives the frame indices together with a
 * factory that decodes any frame on demand. Its texts come back as pages numbered from 1.
 */
#include <cstdio>
#include <memory>

#include "internal/platform/extract/backends.h"

namespace korvane::extract {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Covers each Leptonica TIFF compression kind listed here; all of them are read page by page with
// pixReadTiff.
bool IsTiff(l_int32 format) {
  switch (format) {
    case IFF_TIFF:
    case IFF_TIFF_PACKBITS:
    case IFF_TIFF_RLE:
    case IFF_TIFF_G3:
    case IFF_TIFF_G4:
    case IFF_TIFF_LZW:
    case IFF_TIFF_ZIP:
    case IFF_TIFF_JPEG:
      return true;
    default:
      return false;
  }
}

// The number of frames: several for a multi-page TIFF, else one.
Result<int> FrameCount(const std::string& path, l_int32 format) {
  if (!IsTiff(format)) return 1;
  // unique_ptr calls the closer only for a non-null file, so a failed fopen simply falls through
  // to the error.
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  l_int32 n = 0;
  if (!f || tiffGetCount(f.get(), &n) != 0 || n < 1) return Fail("cannot read the TIFF file");
  return n;
}

Result<PixPtr> ReadFrame(const std::string& path, l_int32 format, int index) {
  // A non-TIFF file has one frame, so pixRead can ignore the index.
  PixPtr pix(IsTiff(format) ? pixReadTiff(path.c_str(), index) : pixRead(path.c_str()));
  if (!pix) return Fail("cannot decode the image (damaged or unsupported)");
  return pix;
}

}  // namespace

Result<Extracted> ExtractImage(const std::string& path, const BackendOptions& options) {
  l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
  if (pixReadHeader(path.c_str(), &format, &w, &h, &bps, &spp, &cmap) != 0) {
    return Fail("cannot read the image header (damaged or unsupported)");
  }
  // Computed in double because w*h of two l_int32 values could overflow int. The check runs before
  // any pixels are decoded.
  if (static_cast<double>(w) * h > kMaxImagePixels) {
    return Fail("the image is too large for OCR (" + std::to_string(w) + "x" + std::to_string(h) + " pixels)");
  }
  auto frames = FrameCount(path, format);
  if (!frames) return Fail(frames.error());
  std::vector<int> indices;
  for (int i = 0; i < *frames; ++i) indices.push_back(i);
  // Path and format are captured by copy, so the factory does not depend on this function's
  // locals.
  PageImagesFactory images = [path, format]() -> Result<PageImages> {
    return PageImages([path, format](int index) { return ReadFrame(path, format, index); });
  };
  auto texts = RecognisePages(indices, images, options.ocr);
  if (!texts) return Fail(texts.error());
  Extracted out;
  out.paged = true;
  // Text i belongs to frame i, so frame 0 becomes page 1.
  for (int i = 0; i < *frames; ++i)
    out.pages.push_back({static_cast<std::uint64_t>(i + 1), std::move((*texts)[static_cast<std::size_t>(i)])});
  return out;
}

}  // namespace korvane::extract
