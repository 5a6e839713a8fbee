// The module that serves poppler_reader::Document with poppler.
#include "internal/platform/extract/poppler/reader.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
// poppler's own classes, for what its C++ interface does not tell: the
// images that a page draws.
#include <poppler/GfxState.h>
#include <poppler/OutputDev.h>
#include <poppler/PDFDoc.h>
#include <poppler/Stream.h>

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

namespace korvane::extract::poppler_reader {
namespace {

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
  PopplerDocument(std::unique_ptr<poppler::document> doc, const char* data, std::size_t size, const char* path)
      : doc_(std::move(doc)), data_(data), size_(size), path_(path ? path : "") {}

  int PageCount() const override { return doc_->pages(); }

  bool Words(int index, std::vector<Word>& words) const override {
    std::unique_ptr<poppler::page> page(doc_->create_page(index));
    if (!page) return false;
    for (const poppler::text_box& box : page->text_list(poppler::page::text_list_include_font)) {
      const poppler::rectf r = box.bbox();
      const poppler::ustring text = box.text();
      Word& word = words.emplace_back();
      word.text.assign(text.begin(), text.end());
      word.left = r.left();
      word.top = r.top();
      word.right = r.right();
      word.bottom = r.bottom();
      word.has_font = box.has_font_info();
      word.font_size = word.has_font ? box.get_font_size() : r.height();
      if (word.has_font) word.font_name = box.get_font_name();
      word.space_after = box.has_space_after();
    }
    return true;
  }

  bool PageSize(int index, double& width, double& height) const override {
    std::unique_ptr<poppler::page> page(doc_->create_page(index));
    if (!page) return false;
    const poppler::rectf box = page->page_rect();
    width = box.width();
    height = box.height();
    return true;
  }

  bool ScanResolution(int index, double& ppi) const override {
    PDFDoc* core = Core();
    if (!core || index < 0 || index >= core->getNumPages()) return false;
    const int number = index + 1;
    PageContent content;
    core->displayPage(&content, number, 72, 72, 0, false, true, false);
    const double page_area = core->getPageCropWidth(number) * core->getPageCropHeight(number);
    const bool scan =
        !content.shows_text() && page_area > 0 && content.largest_image_area() >= kMinScanCover * page_area;
    ppi = scan ? content.largest_image_ppi() : 0;
    return true;
  }

  bool RenderGrey(int index, int dpi, const std::function<bool(const GreyImage&)>& take) const override {
    std::unique_ptr<poppler::page> page(doc_->create_page(index));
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
  // The document as poppler's own classes see it, opened on first use.
  PDFDoc* Core() const {
    if (!core_) {
      core_ = data_ ? std::make_unique<PDFDoc>(new MemStream(data_, 0, static_cast<Goffset>(size_), Object(objNull)))
                    : std::make_unique<PDFDoc>(std::make_unique<GooString>(path_));
    }
    return core_->isOk() ? core_.get() : nullptr;
  }

  std::unique_ptr<poppler::document> doc_;
  const char* data_;
  std::size_t size_;
  std::string path_;
  mutable std::unique_ptr<PDFDoc> core_;
};

}  // namespace
}  // namespace korvane::extract::poppler_reader

using korvane::extract::poppler_reader::Opened;

extern "C" korvane::extract::poppler_reader::Document* korvane_poppler_open(const char* data, std::size_t size,
                                                                            const char* path, Opened* opened) {
  // poppler reports every repair of a damaged file on standard error; the
  // caller gets our own error instead.
  static const bool silenced = [] {
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    return true;
  }();
  (void)silenced;
  std::unique_ptr<poppler::document> doc(data ? poppler::document::load_from_raw_data(data, static_cast<int>(size))
                                              : poppler::document::load_from_file(path));
  if (!doc) {
    *opened = Opened::kUnreadable;
    return nullptr;
  }
  if (doc->is_locked()) {
    *opened = Opened::kLocked;
    return nullptr;
  }
  *opened = Opened::kOk;
  return new korvane::extract::poppler_reader::PopplerDocument(std::move(doc), data, size, path);
}

static_assert(std::is_same_v<decltype(&korvane_poppler_open), korvane::extract::poppler_reader::OpenFunction>);
