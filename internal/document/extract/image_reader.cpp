/*
 * Reads an image file by OCR, one page per frame. Leptonica's header read gives the format and
 * size. For a TIFF, libtiff walks the frame directories to list each frame's size and directory
 * offset without decoding any image. All frames are checked against the pixel limit before any is
 * decoded. RecognisePages then gets a factory whose pixels callback reports a frame's size from
 * the shared list and whose image callback decodes that one frame. The i-th text it returns
 * becomes page i+1.
 */
#include <cstdarg>
#include <cstdint>
#include <memory>

#include "internal/document/extract/readers.h"
#include "internal/document/ocr/libraries.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {
namespace {

// The Leptonica format codes of TIFF in any compression. These formats take the libtiff frame walk
// and the multipage decode.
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

// One image of the file: a TIFF frame (where its directory starts), or
// the only image of any other format.
struct Frame {
  std::int64_t width = 0;
  std::int64_t height = 0;
  // The directory offset reported by current_dir_offset for that frame. It stays 0 for other
  // formats, where ReadFrame does not use it.
  std::uint64_t tiff_offset = 0;
};

// Swallows libtiff's error and warning messages. Failures are seen through the return values of
// open and get_field instead.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Closes the file through the same TiffApi that opened it, so that API object must outlive the
// handle.
struct TiffCloser {
  const TiffApi* api;
  void operator()(TIFF* tif) const { api->close(tif); }
};

// Every frame of a TIFF file, from the frame directories alone: no image
// is decoded, and the file is read once however many frames it has.
StatusOr<std::vector<Frame>> TiffFrames(const TiffApi& tiff, const std::string& path) {
  TIFFOpenOptions* options = tiff.open_options_alloc();
  tiff.open_options_set_error_handler(options, Quiet, nullptr);
  tiff.open_options_set_warning_handler(options, Quiet, nullptr);
  std::unique_ptr<TIFF, TiffCloser> tif(tiff.open(path.c_str(), "r", options), {&tiff});
  // The options are needed only by the open call, so they are freed at once, whether the open
  // succeeded or not.
  tiff.open_options_free(options);
  if (!tif) return Fail("cannot read the TIFF file");
  std::vector<Frame> frames;
  // After open the first directory is already current, so it is read before advancing. For a
  // two-frame file: frame 1 is recorded, read_directory returns 1, frame 2 is recorded, and
  // read_directory then returns something else, which ends the loop.
  do {
    std::uint32_t width = 0, height = 0;
    if (tiff.get_field(tif.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        tiff.get_field(tif.get(), TIFFTAG_IMAGELENGTH, &height) != 1) {
      // frames.size() + 1 is the 1-based number of the frame being read.
      return Fail("cannot read the TIFF file (page " + std::to_string(frames.size() + 1) + ")");
    }
    // The uint32 sizes widen to int64, so width * height in the pixels callback cannot overflow.
    frames.push_back({width, height, tiff.current_dir_offset(tif.get())});
  } while (tiff.read_directory(tif.get()) == 1);
  return frames;
}

StatusOr<std::vector<Frame>> Frames(const std::string& path, l_int32 format, l_int32 width, l_int32 height) {
  if (IsTiff(format)) {
    const auto& tiff = Tiff();
    if (!tiff) return Fail(tiff.error());
    return TiffFrames(*tiff, path);
  }
  // Any other format has one image, whose size the header already gave.
  return std::vector<Frame>{{width, height, 0}};
}

// Every frame is checked before any is decoded: a small file can hold
// frames of billions of pixels.
Status CheckSizes(const std::vector<Frame>& frames, bool paged) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    // The product is taken in double, so 100000 x 100000 = 1e10 compares without integer overflow.
    // A frame exactly at the limit passes.
    if (static_cast<double>(f.width) * static_cast<double>(f.height) <= limits::kMaxImagePixels) continue;
    const std::string page = paged ? "page " + std::to_string(i + 1) + ": " : "";
    return Fail("the image is too large for OCR (" + page + std::to_string(f.width) + "x" + std::to_string(f.height) +
                " pixels)");
  }
  return {};
}

StatusOr<PixPtr> ReadFrame(const LeptonicaApi& leptonica, const std::string& path, l_int32 format, const Frame& frame) {
  // The multipage read takes the offset by pointer, so it gets a local copy rather than the shared
  // frame.
  std::size_t offset = frame.tiff_offset;
  PixPtr pix(IsTiff(format) ? leptonica.read_from_multipage_tiff(path.c_str(), &offset) : leptonica.read(path.c_str()));
  if (!pix) return Fail("cannot decode the image (damaged or unsupported)");
  return pix;
}

}  // namespace

StatusOr<Extracted> ReadImage(const std::string& path, const ReaderOptions& options) {
  const auto& leptonica = Leptonica();
  if (!leptonica) return Fail(leptonica.error());
  l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
  if (leptonica->read_header(path.c_str(), &format, &w, &h, &bps, &spp, &cmap) != 0) {
    return Fail("cannot read the image header (damaged or unsupported)");
  }
  auto frames = Frames(path, format, w, h);
  if (!frames) return Fail(frames.error());
  // The sizes are checked before recognition starts, so an oversized frame fails the whole file
  // before any frame is decoded.
  if (Status sizes = CheckSizes(*frames, IsTiff(format)); !sizes) return Fail(sizes.error());
  std::vector<int> indices;
  for (std::size_t i = 0; i < frames->size(); ++i) indices.push_back(static_cast<int>(i));
  // Every PageImages the factory makes shares this one frame list instead of copying it.
  auto shared = std::make_shared<const std::vector<Frame>>(*frames);
  const LeptonicaApi* api = &*leptonica;
  PageImagesFactory images = [api, path, format, shared]() -> StatusOr<PageImages> {
    return PageImages{
        .pixels = [shared](int index) -> StatusOr<std::int64_t> {
          const Frame& f = (*shared)[static_cast<std::size_t>(index)];
          return f.width * f.height;
        },
        .image = [api, path, format, shared](
                     int index) { return ReadFrame(*api, path, format, (*shared)[static_cast<std::size_t>(index)]); }};
  };
  auto texts = RecognisePages(indices, images, options.ocr);
  if (!texts) return Fail(texts.error());
  Extracted out;
  // Even a single PNG is paged, so its text becomes page 1.
  out.paged = true;
  for (std::size_t i = 0; i < frames->size(); ++i) {
    PageReading& reading = (*texts)[i];
    out.pages.push_back({static_cast<std::uint64_t>(i + 1), std::move(reading.text), reading.poorly_read});
  }
  return out;
}

}  // namespace korvane::extract
