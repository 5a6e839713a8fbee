/*
 * Reads a PDF with poppler, yielding each page's positioned words with font size and boldness, or
 * an 8-bit grey leptonica image of the page for OCR. PdfFile::Read loads the file into memory when
 * it fits the given limit; otherwise only the path is kept, and Open lets poppler read from the
 * file. Open refuses damaged and encrypted files and builds a PdfDocument that holds the shared
 * byte buffer together with the poppler document. Render first asks RenderedPixels for the size
 * and refuses oversized pages before poppler draws anything.
 */
#include "internal/platform/extract/pdf.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

#include "internal/platform/extract/ocr_libraries.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::extract {
namespace {

// poppler reports every repair of a damaged file on standard error; the
// caller gets our own error instead.
void SilencePoppler() {
  // The lambda runs once per process; later calls only read the flag.
  static const bool silenced = [] {
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    return true;
  }();
  (void)silenced;
}

// poppler's own to_utf8 opens an iconv converter on every call, which cost
// more than reading the page.
std::string Utf8(const poppler::ustring& s) { return unicode::FromUTF16(std::span(s.data(), s.size())); }

// Bold faces are named so ("ABCDEF+Arial-BoldMT", "DejaVuSans-Bold").
bool IsBoldFont(std::string name) {
  // Lower case first, so that "Bold", "BOLD" and "bold" all match: "ABCDEF+Arial-BoldMT" becomes
  // "abcdef+arial-boldmt", which holds "bold".
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view weight : {"bold", "black", "heavy"})
    if (name.find(weight) != std::string::npos) return true;
  return false;
}

// The whole file, when it can be read and has at most `max_bytes` bytes
// (also when it grows while being read).
std::shared_ptr<const std::string> ReadSmallFile(const std::string& path, std::uintmax_t max_bytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // A size that cannot be read, or that is over the limit, gives null, and PdfFile::Open then lets
  // poppler read from the path instead.
  if (ec || size > max_bytes) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::string>();
  bytes->reserve(size);
  std::array<char, 1 << 16> chunk;
  // read() fails on the last, partial chunk but still leaves its bytes in gcount(), so they are
  // appended before the loop stops at a gcount of zero.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    bytes->append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Checked while reading, because the file may have grown past the size measured above.
    if (bytes->size() > max_bytes) return nullptr;
  }
  // bad() tells a real read error apart from the ordinary end of the file that ends the loop.
  if (in.bad()) return nullptr;
  return bytes;
}

}  // namespace

PdfFile PdfFile::Read(const std::string& path, std::uintmax_t max_bytes_in_memory) {
  PdfFile file;
  file.path_ = path;
  // bytes_ stays null when the file is too large or cannot be read; path_ is kept in both cases.
  file.bytes_ = ReadSmallFile(path, max_bytes_in_memory);
  return file;
}

StatusOr<PdfDocument> PdfFile::Open() const {
  SilencePoppler();
  std::unique_ptr<poppler::document> doc(
      bytes_ ? poppler::document::load_from_raw_data(bytes_->data(), static_cast<int>(bytes_->size()))
             : poppler::document::load_from_file(path_));
  if (!doc) return Fail("not a readable PDF (damaged, truncated or not a PDF at all)");
  // A locked document loads but cannot be read without a password, so it is refused here.
  if (doc->is_locked()) return Fail("the PDF is encrypted and needs a password");
  return PdfDocument(bytes_, std::move(doc));
}

PdfDocument::PdfDocument(std::shared_ptr<const std::string> bytes, std::unique_ptr<poppler::document> doc)
    : bytes_(std::move(bytes)), doc_(std::move(doc)) {}
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;
PdfDocument::~PdfDocument() = default;

int PdfDocument::page_count() const { return doc_->pages(); }

StatusOr<PageWords> PdfDocument::Words(int index) const {
  std::unique_ptr<poppler::page> page(doc_->create_page(index));
  // Page numbers in messages count from 1, while index counts from 0.
  if (!page) return Fail("cannot read page " + std::to_string(index + 1));
  PageWords words;
  for (const poppler::text_box& box : page->text_list(poppler::page::text_list_include_font)) {
    poppler::rectf r = box.bbox();
    // Without font information, the box height stands in for the font size, and the word is never
    // taken as bold.
    words.push_back({Utf8(box.text()), r.left(), r.top(), r.right(), r.bottom(),
                     box.has_font_info() ? box.get_font_size() : r.height(),
                     box.has_font_info() && IsBoldFont(box.get_font_name()), box.has_space_after()});
  }
  return words;
}

StatusOr<std::int64_t> PdfDocument::RenderedPixels(int index, int dpi) const {
  std::unique_ptr<poppler::page> page(doc_->create_page(index));
  if (!page) return Fail("cannot read page " + std::to_string(index + 1));
  poppler::rectf box = page->page_rect();
  // In floating point first: a hostile page box may be astronomically
  // large. Anything beyond the limit counts as just beyond it.
  const double pixels = box.width() * dpi / 72.0 * box.height() * dpi / 72.0;
  // A NaN or negative product fails the comparison and is reported as just over the limit, so
  // Render refuses it.
  const bool within = pixels >= 0 && pixels <= static_cast<double>(limits::kMaxImagePixels);
  return within ? static_cast<std::int64_t>(pixels) : limits::kMaxImagePixels + 1;
}

StatusOr<PixPtr> PdfDocument::Render(int index, int dpi) const {
  auto pixels = RenderedPixels(index, dpi);
  if (!pixels) return Fail(pixels.error());
  // Checked before rendering, so that poppler never allocates the image of an oversized page.
  if (*pixels > limits::kMaxImagePixels) {
    return Fail("page " + std::to_string(index + 1) + " is too large to render for OCR");
  }
  std::unique_ptr<poppler::page> page(doc_->create_page(index));
  if (!page) return Fail("cannot read page " + std::to_string(index + 1));
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
  // One byte per pixel, matching the 8-bit depth of the leptonica image created below.
  renderer.set_image_format(poppler::image::format_gray8);
  poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  if (!image.is_valid()) return Fail("cannot render page " + std::to_string(index + 1));
  const auto& leptonica = Leptonica();
  if (!leptonica) return Fail(leptonica.error());
  int w = image.width(), h = image.height();
  PixPtr pix(leptonica->create(w, h, 8));
  if (!pix) return Fail("out of memory rendering page " + std::to_string(index + 1));
  l_uint32* data = leptonica->get_data(pix.get());
  int wpl = leptonica->get_wpl(pix.get());
  // Both images pad their rows, poppler to bytes_per_row bytes and leptonica to wpl 32-bit words,
  // so each row copies only its w pixel bytes at each image's own stride.
  for (int y = 0; y < h; ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * wpl,
                image.const_data() + static_cast<std::ptrdiff_t>(y) * image.bytes_per_row(),
                static_cast<std::size_t>(w));
  }
  // leptonica keeps bytes in big-endian order within each 32-bit word.
  leptonica->endian_byte_swap(pix.get());
  // Recognise reads this resolution back from the image and falls back to its default only when it
  // is missing.
  leptonica->set_resolution(pix.get(), dpi, dpi);
  return pix;
}

}  // namespace korvane::extract
