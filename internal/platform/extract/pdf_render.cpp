/*
 * Renders PDF pages to grey images in a bounded helper. Render encodes a request with the path,
 * dpi and index. The helper's kRenderPage decodes it, opens the file, renders the page and encodes
 * width, height and one byte per pixel. Decode then turns that answer into an 8-bit leptonica
 * image.
 */
#include "internal/platform/extract/pdf_render.h"

#include <cstring>
#include <string>

#include "internal/platform/extract/ocr_libraries.h"
#include "internal/platform/extract/pdf_copy.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {
namespace {

// The page as it crosses the pipe: width, height, then the rows.
std::string Encode(const GreyPage& grey) {
  std::string out;
  PutNumber(out, static_cast<std::uint64_t>(grey.width));
  PutNumber(out, static_cast<std::uint64_t>(grey.height));
  out += grey.pixels;
  return out;
}

StatusOr<PixPtr> Decode(std::string_view in, int dpi) {
  const auto& leptonica = Leptonica();
  if (!leptonica) return Fail(leptonica.error());
  Decoder d(in);
  const auto width = d.Number();
  const auto height = d.Number();
  // Both dimensions are at most INT32_MAX, so their product fits in 64 bits. The earlier Number
  // checks guarantee at least 16 bytes, so the subtraction cannot wrap. For example, a 2480 × 3508
  // page needs exactly 8,699,840 pixel bytes.
  if (!width || !height || *width == 0 || *height == 0 || *width > static_cast<std::uint64_t>(INT32_MAX) ||
      *height > static_cast<std::uint64_t>(INT32_MAX) || in.size() - 2 * sizeof(std::uint64_t) != *width * *height) {
    return Fail("the PDF reader failed (its answer is cut short)");
  }
  PixPtr pix(leptonica->create(static_cast<int>(*width), static_cast<int>(*height), 8));
  if (!pix) return Fail("out of memory for a page image");
  l_uint32* data = leptonica->get_data(pix.get());
  // Rows are padded to whole 32-bit words, so they are copied one at a time rather than in one
  // block.
  const int wpl = leptonica->get_wpl(pix.get());
  const char* rows = in.data() + 2 * sizeof(std::uint64_t);
  for (std::uint64_t y = 0; y < *height; ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * wpl, rows + y * *width, static_cast<std::size_t>(*width));
  }
  // leptonica keeps bytes in big-endian order within each 32-bit word.
  leptonica->endian_byte_swap(pix.get());
  // Records the dpi in the image's resolution.
  leptonica->set_resolution(pix.get(), dpi, dpi);
  return pix;
}

// The request: the file's path, the resolution and the page's 0-based
// index.
const CopyWork kRenderPage("render-pdf-page", [](std::string_view request) -> StatusOr<std::string> {
  Decoder d(request);
  const auto path = d.SizedBytes();
  const auto dpi = d.Number();
  const auto index = d.Number();
  // These bounds keep the casts to int below in range.
  if (!path || !dpi || !index || *dpi > 10'000 || *index > static_cast<std::uint64_t>(INT32_MAX)) {
    return Fail("a page that no PDF has");
  }
  // The file is opened anew for each request in the helper.
  auto doc = PdfFile::Read(*path).Open();
  if (!doc) return Fail(doc.error());
  auto grey = doc->RenderGrey(static_cast<int>(*index), static_cast<int>(*dpi));
  if (!grey) return Fail(grey.error());
  return Encode(*grey);
});

}  // namespace

StatusOr<PageRenderer> PageRenderer::Start(const std::string& path, int dpi) {
  auto copy = BoundedCopy::Start(limits::kPdfRenderTime, kRenderPage);
  if (!copy) return Fail(copy.error());
  return PageRenderer(std::move(*copy), path, dpi);
}

StatusOr<PixPtr> PageRenderer::Render(int index) {
  std::string request;
  // The order here must match the order in which kRenderPage decodes the request.
  PutBytes(request, path_);
  PutNumber(request, static_cast<std::uint64_t>(dpi_));
  PutNumber(request, static_cast<std::uint64_t>(index));
  // Error messages name the page from 1.
  auto encoded = copy_.Ask(request, "page " + std::to_string(index + 1), "render for OCR");
  if (!encoded) return Fail(encoded.error());
  return Decode(*encoded, dpi_);
}

}  // namespace korvane::extract
