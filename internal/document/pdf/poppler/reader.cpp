// The module that serves poppler_reader::Document with poppler: the text
// layer and what a page draws through poppler's own classes, page images
// through poppler-cpp.
#include "internal/document/pdf/poppler/reader.h"

#include <Error.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <TextOutputDev.h>
#include <UnicodeMap.h>
#include <goo/GooString.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

namespace korvane::extract::poppler_reader {
namespace {

// poppler's settings for the whole process, made with the first document
// and kept: poppler-cpp shares them, and would drop them with its last
// document. poppler reports every repair of a damaged file; the caller gets
// our own error instead.
void KeepGlobalParams() {
  static const GlobalParamsIniter* const kept = new GlobalParamsIniter([](ErrorCategory, Goffset, const char*) {});
  (void)kept;
}

// The page's fonts as they are met, each named once.
class FontTable {
 public:
  explicit FontTable(std::vector<std::string>& names) : names_(names) {}

  int Index(const TextFontInfo* font) {
    const auto it = std::find(seen_.begin(), seen_.end(), font);
    if (it != seen_.end()) return static_cast<int>(it - seen_.begin());
    seen_.push_back(font);
    const GooString* name = font != nullptr ? font->getFontName() : nullptr;
    names_.emplace_back(name != nullptr ? name->toStr() : std::string());
    return static_cast<int>(seen_.size() - 1);
  }

 private:
  std::vector<std::string>& names_;
  std::vector<const TextFontInfo*> seen_;
};

// Appends the runs of one word, one for each stretch of characters in one
// font: a bold label and the plain colon after it are two runs.
void AddRuns(const TextWord& word, const UnicodeMap& utf8, FontTable& fonts, std::vector<Word>& out) {
  const int length = word.getLength();
  for (int start = 0; start < length;) {
    const TextFontInfo* font = word.getFontInfo(start);
    int end = start + 1;
    while (end < length && word.getFontInfo(end) == font) ++end;
    Word& run = out.emplace_back();
    for (int i = start; i < end; ++i) {
      char bytes[8];
      run.text.append(
          bytes, static_cast<std::size_t>(utf8.mapUnicode(*word.getChar(i), bytes, static_cast<int>(sizeof bytes))));
    }
    double x0, y0, x1, y1, u0, v0, u1, v1;
    word.getCharBBox(start, &x0, &y0, &x1, &y1);
    word.getCharBBox(end - 1, &u0, &v0, &u1, &v1);
    run.left = std::min(x0, u0);
    run.top = std::min(y0, v0);
    run.right = std::max(x1, u1);
    run.bottom = std::max(y1, v1);
    run.baseline = word.getBaseline();
    run.font_size = word.getFontSize();
    run.font = fonts.Index(font);
    start = end;
  }
}

// A scan's image covers at least this share of its page.
constexpr double kMinScanCover = 0.5;

// What a page draws, seen as poppler draws it but without drawing: the
// image that covers most of it and whether it shows text. No image is
// decoded.
class PageContent final : public OutputDev {
 public:
  bool upsideDown() override { return true; }
  bool useDrawChar() override { return false; }
  bool interpretType3Chars() override { return false; }

  void drawString(GfxState* state, const GooString* s) override {
    // Render modes 3 and 7 draw nothing: a scan's invisible text layer.
    if ((state->getRender() & 3) != 3 && s->getLength() > 0) shows_text_ = true;
  }
  // Masked images come here too, through OutputDev.
  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colors,
                 bool interpolate, const int* mask_colors, bool inline_image) override {
    Note(*state, width, height);
    // Skips the data of an inline image, so that the content goes on.
    OutputDev::drawImage(state, ref, str, width, height, colors, interpolate, mask_colors, inline_image);
  }
  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                     bool inline_image) override {
    Note(*state, width, height);
    OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inline_image);
  }

  bool shows_text() const { return shows_text_; }
  // In square points: the page is drawn at 72 dpi.
  double largest_image_area() const { return largest_area_; }
  double largest_image_ppi() const { return largest_ppi_; }

 private:
  void Note(const GfxState& state, int width, int height) {
    // The image's unit square as the page holds it.
    const double* m = state.getCTM();
    const double area = std::abs(m[0] * m[3] - m[1] * m[2]);
    const double across = std::hypot(m[0], m[1]), down = std::hypot(m[2], m[3]);
    if (area <= largest_area_ || across <= 0 || down <= 0) return;
    largest_area_ = area;
    largest_ppi_ = std::max(width / (across / 72), height / (down / 72));
  }

  bool shows_text_ = false;
  double largest_area_ = 0, largest_ppi_ = 0;
};

class PopplerDocument final : public Document {
 public:
  PopplerDocument(std::unique_ptr<PDFDoc> doc, const char* data, std::size_t size, std::string path)
      : doc_(std::move(doc)), data_(data), size_(size), path_(std::move(path)) {}

  int PageCount() const override { return doc_->getNumPages(); }

  // In the order the content draws the text, as `pdftotext -raw` reads it:
  // poppler's reading order takes the wide gaps of justified lines for
  // columns, and then parts lines and loses their spaces.
  bool Words(int index, PageText& page) const override {
    if (GetPage(index) == nullptr) return false;
    TextOutputDev device(nullptr, /*physLayoutA=*/false, /*fixedPitchA=*/0, /*rawOrderA=*/true, /*append=*/false);
    if (!device.isOk()) return false;
    doc_->displayPage(&device, index + 1, 72, 72, 0, /*useMediaBox=*/false, /*crop=*/false, /*printing=*/false);
    const std::unique_ptr<TextWordList> list = device.makeWordList();
    const UnicodeMap* utf8 = globalParams->getUtf8Map();
    FontTable fonts(page.fonts);
    for (int i = 0; i < list->getLength(); ++i) AddRuns(*list->get(i), *utf8, fonts, page.words);
    return true;
  }

  bool PageSize(int index, double& width, double& height) const override {
    ::Page* page = GetPage(index);
    if (page == nullptr) return false;
    const PDFRectangle* box = page->getCropBox();
    width = box->x2 - box->x1;
    height = box->y2 - box->y1;
    return true;
  }

  bool ScanResolution(int index, double& ppi) const override {
    if (GetPage(index) == nullptr) return false;
    const int number = index + 1;
    PageContent content;
    doc_->displayPage(&content, number, 72, 72, 0, false, true, false);
    const double page_area = doc_->getPageCropWidth(number) * doc_->getPageCropHeight(number);
    const bool scan =
        !content.shows_text() && page_area > 0 && content.largest_image_area() >= kMinScanCover * page_area;
    ppi = scan ? content.largest_image_ppi() : 0;
    return true;
  }

  bool RenderGrey(int index, int dpi, const std::function<bool(const GreyImage&)>& take) const override {
    if (!rendering_) {
      rendering_.reset(data_ != nullptr ? poppler::document::load_from_raw_data(data_, static_cast<int>(size_))
                                        : poppler::document::load_from_file(path_));
      if (!rendering_ || rendering_->is_locked()) return false;
    }
    std::unique_ptr<poppler::page> page(rendering_->create_page(index));
    if (!page) return false;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(poppler::image::format_gray8);
    const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    if (!image.is_valid()) return false;
    return take({image.width(), image.height(), image.bytes_per_row(), image.const_data()});
  }

 private:
  ::Page* GetPage(int index) const {
    return index >= 0 && index < doc_->getNumPages() ? doc_->getPage(index + 1) : nullptr;
  }

  std::unique_ptr<PDFDoc> doc_;
  // What opened it, for the renderer, which opens it anew when first asked.
  const char* data_;
  std::size_t size_;
  std::string path_;
  mutable std::unique_ptr<poppler::document> rendering_;
};

}  // namespace
}  // namespace korvane::extract::poppler_reader

using korvane::extract::poppler_reader::Opened;

extern "C" korvane::extract::poppler_reader::Document* korvane_poppler_open(const char* data, std::size_t size,
                                                                            const char* path, Opened* opened) {
  korvane::extract::poppler_reader::KeepGlobalParams();
  auto doc = data != nullptr
                 ? std::make_unique<PDFDoc>(new MemStream(data, 0, static_cast<Goffset>(size), Object(objNull)))
                 : std::make_unique<PDFDoc>(std::make_unique<GooString>(path));
  if (!doc->isOk()) {
    *opened = doc->getErrorCode() == errEncrypted ? Opened::kLocked : Opened::kUnreadable;
    return nullptr;
  }
  *opened = Opened::kOk;
  return new korvane::extract::poppler_reader::PopplerDocument(std::move(doc), data, size, path);
}

static_assert(std::is_same_v<decltype(&korvane_poppler_open), korvane::extract::poppler_reader::OpenFunction>);
