// The module that serves poppler_reader::Document with poppler.
#include "internal/platform/extract/poppler/reader.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <memory>
#include <type_traits>

namespace korvane::extract::poppler_reader {
namespace {

class PopplerDocument final : public Document {
 public:
  explicit PopplerDocument(std::unique_ptr<poppler::document> doc) : doc_(std::move(doc)) {}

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
  std::unique_ptr<poppler::document> doc_;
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
  return new korvane::extract::poppler_reader::PopplerDocument(std::move(doc));
}

static_assert(std::is_same_v<decltype(&korvane_poppler_open), korvane::extract::poppler_reader::OpenFunction>);
