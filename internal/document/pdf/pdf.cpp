/*
 * Reads PDFs through a poppler module that is loaded once per process. PdfFile maps the file's
 * bytes when they fit the bound, and Open resolves the module's open function and wraps the
 * resulting reader document in a PdfDocument that shares those bytes. PdfDocument turns the
 * reader's raw results into the program's types: word runs with a bold flag derived from the font
 * name, page sizes in points, scan resolution, and grey renderings that are checked against the
 * pixel limit before rendering. Open and LoadReader both go through PopplerModule, so a failed
 * load is kept and returned to every later caller.
 */
#include "internal/document/pdf/pdf.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "internal/document/pdf/poppler/reader.h"
#include "internal/document/pdf/poppler_module.h"
#include "internal/platform/dynlib/dynlib.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {
namespace {

// The poppler module, opened with the first PDF.
StatusOr<poppler_reader::OpenFunction> OpenPopplerModule() {
  constexpr std::string_view kFailure = "the PDF reader could not be loaded";
  auto library = OpenPopplerLibrary();
  if (!library) return Fail(Wrap(kFailure, library.error()));
  auto open = library->Address(poppler_reader::kOpenSymbol);
  if (!open) return Fail(Wrap(kFailure, open.error()));
  // The cast matches the symbol's real type because reader.cpp asserts that korvane_poppler_open
  // has exactly the OpenFunction type.
  return reinterpret_cast<poppler_reader::OpenFunction>(*open);
}

const StatusOr<poppler_reader::OpenFunction>& PopplerModule() {
  // A function-local static is initialised once, even when called from several threads; a failure
  // is stored too, so loading is never retried.
  static const StatusOr<poppler_reader::OpenFunction> module = OpenPopplerModule();
  return module;
}

// Bold faces are named so ("ABCDEF+Arial-BoldMT", "DejaVuSans-Bold").
bool IsBoldFont(std::string name) {
  // Lowercased first, so "ABCDEF+Arial-BoldMT" becomes "abcdef+arial-boldmt" and matches "bold".
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view weight : {"bold", "black", "heavy"})
    if (name.find(weight) != std::string::npos) return true;
  return false;
}

}  // namespace

PdfFile PdfFile::Read(const std::string& path, std::uint64_t max_bytes_in_memory) {
  PdfFile file;
  file.path_ = path;
  // When mapping fails or the file exceeds the bound, bytes_ stays null and Open lets the module
  // read the file from path_.
  if (auto bytes = fileio::MapBounded(path, max_bytes_in_memory)) file.bytes_ = std::move(*bytes);
  return file;
}

Status PdfFile::LoadReader() {
  if (const auto& open = PopplerModule(); !open) return Fail(open.error());
  return {};
}

StatusOr<PdfDocument> PdfFile::Open() const {
  const auto& open = PopplerModule();
  if (!open) return Fail(open.error());
  poppler_reader::Opened opened = poppler_reader::Opened::kUnreadable;
  std::unique_ptr<poppler_reader::Document> doc(
      (*open)(bytes_ ? bytes_->data() : nullptr, bytes_ ? bytes_->size() : 0, path_.c_str(), &opened));
  // A locked file also yields a null document, so this check comes first to give the password
  // message rather than the damaged-file one.
  if (opened == poppler_reader::Opened::kLocked) return Fail("the PDF is encrypted and needs a password");
  if (!doc) return Fail("not a readable PDF (damaged, truncated or not a PDF at all)");
  // The shared bytes travel with the document, keeping the mapping alive while poppler reads it.
  return PdfDocument(bytes_, std::move(doc));
}

PdfDocument::PdfDocument(std::shared_ptr<const std::string_view> bytes, std::unique_ptr<poppler_reader::Document> doc)
    : bytes_(std::move(bytes)), doc_(std::move(doc)) {}
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;
PdfDocument::~PdfDocument() = default;

int PdfDocument::page_count() const { return doc_->PageCount(); }

StatusOr<PageWords> PdfDocument::Words(int index) const {
  poppler_reader::PageText read;
  if (!doc_->Words(index, read)) return Fail("cannot read page " + std::to_string(index + 1));
  std::vector<bool> bold;
  bold.reserve(read.fonts.size());
  // One flag per font name, indexed like read.fonts; each word's font field was assigned by the
  // reader's font table, so it indexes within this vector.
  for (const std::string& name : read.fonts) bold.push_back(IsBoldFont(name));
  PageWords words;
  words.reserve(read.words.size());
  for (poppler_reader::Word& w : read.words) {
    words.push_back({.text = std::move(w.text),
                     .left = w.left,
                     .top = w.top,
                     .right = w.right,
                     .bottom = w.bottom,
                     .baseline = w.baseline,
                     .font_size = w.font_size,
                     .bold = bold[static_cast<std::size_t>(w.font)]});
  }
  return words;
}

std::int64_t PixelsAt(PageSize size, int dpi) {
  // In floating point first: a hostile page box may be astronomically
  // large.
  const double pixels = size.width * dpi / 72.0 * size.height * dpi / 72.0;
  // A negative or NaN product fails this test and is reported as just over the limit.
  const bool within = pixels >= 0 && pixels <= static_cast<double>(limits::kMaxImagePixels);
  return within ? static_cast<std::int64_t>(pixels) : limits::kMaxImagePixels + 1;
}

StatusOr<PageSize> PdfDocument::Size(int index) const {
  PageSize size;
  if (!doc_->PageSize(index, size.width, size.height)) return Fail("cannot read page " + std::to_string(index + 1));
  return size;
}

StatusOr<std::int64_t> PdfDocument::RenderedPixels(int index, int dpi) const {
  auto size = Size(index);
  if (!size) return Fail(size.error());
  return PixelsAt(*size, dpi);
}

StatusOr<double> PdfDocument::ScanResolution(int index) const {
  double ppi = 0;
  if (!doc_->ScanResolution(index, ppi)) return Fail("cannot read page " + std::to_string(index + 1));
  return ppi;
}

StatusOr<GreyPage> PdfDocument::RenderGrey(int index, int dpi) const {
  auto pixels = RenderedPixels(index, dpi);
  if (!pixels) return Fail(pixels.error());
  // Checked before rendering, so an oversized page never has its image allocated.
  if (*pixels > limits::kMaxImagePixels) {
    return Fail("page " + std::to_string(index + 1) + " is too large to render for OCR");
  }
  GreyPage grey;
  bool took = false;
  const bool rendered = doc_->RenderGrey(index, dpi, [&](const poppler_reader::GreyImage& image) {
    took = true;
    grey.width = image.width;
    grey.height = image.height;
    grey.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
      // Copies only `width` bytes of each row, dropping any padding up to bytes_per_row, so the
      // result is tightly packed.
      grey.pixels.append(image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_row,
                         static_cast<std::size_t>(image.width));
    }
    return true;
  });
  // Failure is reported unless the callback ran and the reader reported success.
  if (!took || !rendered) return Fail("cannot render page " + std::to_string(index + 1));
  return grey;
}

}  // namespace korvane::extract
