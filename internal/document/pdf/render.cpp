/*
 * Renders PDF pages for OCR in a bounded helper process. PageRenderer encodes a request (path,
 * kind of answer, page index, dpi), and its BoundedCopy runs kRenderPage on it. For the
 * scan-resolution ask, kRenderPage answers with one double, which Dpi turns into OcrDpi. For the
 * image ask, it answers with width, height and raw grey rows, which Decode copies into an 8-bit
 * leptonica Pix. Each request opens the file anew in the helper, so calls can come in any order.
 */
#include "internal/document/pdf/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "internal/document/ocr/libraries.h"
#include "internal/document/pdf/bounded_copy.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/process/wire.h"

namespace korvane::extract {
namespace {

// The page as it crosses the pipe: width, height, then the rows.
std::string Encode(const GreyPage& grey) {
  std::string out;
  // Decode subtracts 2 * sizeof(std::uint64_t) from the answer's size before the rows, so these
  // two numbers must take 8 bytes each.
  process::PutNumber(out, static_cast<std::uint64_t>(grey.width));
  process::PutNumber(out, static_cast<std::uint64_t>(grey.height));
  // One byte per pixel, with no padding between rows: a 20 by 10 page sends 200 bytes here.
  out += grey.pixels;
  return out;
}

StatusOr<PixPtr> Decode(std::string_view in, int dpi) {
  const auto& leptonica = Leptonica();
  if (!leptonica) return Fail(leptonica.error());
  process::Decoder d(in);
  const auto width = d.Number();
  const auto height = d.Number();
  // The rows must fill the rest exactly. For 20 by 10 pixels, the answer is 16 + 200 = 216 bytes,
  // and one byte more or less fails.
  if (!width || !height || *width == 0 || *height == 0 || *width > static_cast<std::uint64_t>(INT32_MAX) ||
      *height > static_cast<std::uint64_t>(INT32_MAX) || in.size() - 2 * sizeof(std::uint64_t) != *width * *height) {
    return Fail("the PDF reader failed (its answer is cut short)");
  }
  // Depth 8 gives one grey byte per pixel, matching the rows.
  PixPtr pix(leptonica->create(static_cast<int>(*width), static_cast<int>(*height), 8));
  if (!pix) return Fail("out of memory for a page image");
  l_uint32* data = leptonica->get_data(pix.get());
  // Leptonica rows are padded to whole 32-bit words, so each row is copied on its own. A width of
  // 21 gives 6 words, or 24 bytes, per row.
  const int wpl = leptonica->get_wpl(pix.get());
  const char* rows = in.data() + 2 * sizeof(std::uint64_t);
  for (std::uint64_t y = 0; y < *height; ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * wpl, rows + y * *width, static_cast<std::size_t>(*width));
  }
  // leptonica keeps bytes in big-endian order within each 32-bit word.
  leptonica->endian_byte_swap(pix.get());
  // The requested dpi is stored on the image so OCR knows its scale.
  leptonica->set_resolution(pix.get(), dpi, dpi);
  return pix;
}

// What the helper is asked: the file's path, the kind of answer, the page's
// 0-based index and, for an image, its resolution.
enum class Ask : std::uint64_t { kScanResolution, kImage };

// Runs in the helper. It decodes the fields in the order Request writes them.
const CopyWork kRenderPage("render-pdf-page", [](std::string_view request) -> StatusOr<std::string> {
  process::Decoder d(request);
  const auto path = d.SizedBytes();
  const auto ask = d.Number(), index = d.Number(), dpi = d.Number();
  // A dpi of 0 passes, as the scan-resolution ask sends it. A dpi above kOcrDpi, an unknown ask,
  // or an index beyond int is refused.
  if (!path || !ask || !index || !dpi || *ask > static_cast<std::uint64_t>(Ask::kImage) ||
      *index > static_cast<std::uint64_t>(INT32_MAX) || *dpi > kOcrDpi) {
    return Fail("a page that no PDF has");
  }
  auto doc = PdfFile::Read(*path).Open();
  if (!doc) return Fail(doc.error());
  const int page = static_cast<int>(*index);
  if (static_cast<Ask>(*ask) == Ask::kScanResolution) {
    auto ppi = doc->ScanResolution(page);
    if (!ppi) return Fail(ppi.error());
    std::string out;
    process::PutDouble(out, *ppi);
    return out;
  }
  auto grey = doc->RenderGrey(page, static_cast<int>(*dpi));
  if (!grey) return Fail(grey.error());
  return Encode(*grey);
});

// Turns a 0-based index into the 1-based name used in errors: index 0 gives "page 1".
std::string PageName(int index) { return "page " + std::to_string(index + 1); }

}  // namespace

int OcrDpi(double scan_ppi) {
  // NaN and the infinite fall to kOcrDpi with every other page.
  if (!(scan_ppi > 0 && scan_ppi < kOcrDpi)) return kOcrDpi;
  // Rounds, then raises to kMinScanDpi: 240.2 gives 240, 199.6 gives 200, and 72 or 149.6 give
  // 150.
  return std::max(kMinScanDpi, static_cast<int>(std::lround(scan_ppi)));
}

StatusOr<PageRenderer> PageRenderer::Start(const std::string& path) {
  // One helper serves this renderer's pages, and each page's answer is bounded by kPdfRenderTime.
  auto copy = BoundedCopy::Start(limits::kPdfRenderTime, kRenderPage);
  if (!copy) return Fail(copy.error());
  return PageRenderer(std::move(*copy), path);
}

// The field order must match the order in which kRenderPage decodes.
std::string PageRenderer::Request(int ask, int index, int dpi) const {
  std::string request;
  process::PutBytes(request, path_);
  process::PutNumber(request, static_cast<std::uint64_t>(ask));
  process::PutNumber(request, static_cast<std::uint64_t>(index));
  process::PutNumber(request, static_cast<std::uint64_t>(dpi));
  return request;
}

StatusOr<int> PageRenderer::Dpi(int index) {
  // The dpi is sent as 0 because the resolution ask does not use it.
  auto answer = copy_.Ask(Request(static_cast<int>(Ask::kScanResolution), index, 0), PageName(index), "read for OCR");
  if (!answer) return Fail(answer.error());
  process::Decoder d(*answer);
  const auto ppi = d.Double();
  // d.done() also rejects bytes left over after the double.
  if (!ppi || !d.done()) return Fail("the PDF reader failed (its answer is cut short)");
  return OcrDpi(*ppi);
}

StatusOr<PixPtr> PageRenderer::Render(int index, int dpi) {
  auto encoded = copy_.Ask(Request(static_cast<int>(Ask::kImage), index, dpi), PageName(index), "render for OCR");
  if (!encoded) return Fail(encoded.error());
  // The same dpi that was requested is stamped on the decoded image.
  return Decode(*encoded, dpi);
}

}  // namespace korvane::extract
