#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "internal/document/extract/readers.h"
#include "internal/document/pdf/pdf.h"
#include "internal/document/pdf/render.h"
#include "internal/document/pdf/text_layer.h"
#include "internal/platform/slog/slog.h"

namespace korvane::extract {
namespace {

// One worker's renderer, and the resolution it found for each page: the
// pixels that a page will have are known before its image is made.
struct WorkerPages {
  PageRenderer renderer;
  std::vector<int> dpi;  // 0: not yet found

  StatusOr<int> Dpi(int index) {
    int& dpi_of_page = dpi[static_cast<std::size_t>(index)];
    if (dpi_of_page == 0) {
      auto found = renderer.Dpi(index);
      if (!found) return Fail(found.error());
      dpi_of_page = *found;
    }
    return dpi_of_page;
  }
};

// Each worker's pages are rendered in a helper of its own; the sizes come
// from the reading of the text layer, so poppler never runs in this
// process.
PageImagesFactory RenderedPages(const std::string& path, const std::vector<std::optional<PageSize>>& sizes) {
  return [path, sizes]() -> StatusOr<PageImages> {
    auto renderer = PageRenderer::Start(path);
    if (!renderer) return Fail(renderer.error());
    auto pages = std::make_shared<WorkerPages>(WorkerPages{std::move(*renderer), std::vector<int>(sizes.size())});
    return PageImages{.pixels = [sizes, pages](int index) -> StatusOr<std::int64_t> {
                        const auto& size = sizes[static_cast<std::size_t>(index)];
                        if (!size) return Fail("cannot read page " + std::to_string(index + 1));
                        auto dpi = pages->Dpi(index);
                        if (!dpi) return Fail(dpi.error());
                        return PixelsAt(*size, *dpi);
                      },
                      .image = [pages](int index) -> StatusOr<PixPtr> {
                        auto dpi = pages->Dpi(index);
                        if (!dpi) return Fail(dpi.error());
                        slog::Debug("rendering page for OCR", {{"page", static_cast<std::int64_t>(index + 1)},
                                                               {"dpi", static_cast<std::int64_t>(*dpi)}});
                        return pages->renderer.Render(index, *dpi);
                      }};
  };
}

}  // namespace

StatusOr<Extracted> ReadPdf(const std::string& path, const ReaderOptions& options) {
  auto layer = ReadTextLayer(path, !options.force_ocr);
  if (!layer) return Fail(layer.error());
  const int count = layer->page_count;
  std::vector<std::string> texts = std::move(layer->texts);
  texts.resize(static_cast<std::size_t>(count));
  std::vector<bool> poorly_read(static_cast<std::size_t>(count));

  // Pages without a text layer are scans (or blank): OCR reads them.
  std::vector<int> scanned;
  for (int i = 0; i < count; ++i)
    if (options.force_ocr || !layer->has_words[static_cast<std::size_t>(i)]) scanned.push_back(i);
  if (!scanned.empty()) {
    auto recognised = RecognisePages(scanned, RenderedPages(path, layer->sizes), options.ocr);
    if (!recognised) return Fail(recognised.error());
    for (std::size_t k = 0; k < scanned.size(); ++k) {
      const auto page = static_cast<std::size_t>(scanned[k]);
      poorly_read[page] = (*recognised)[k].poorly_read;
      texts[page] = std::move((*recognised)[k].text);
    }
  }

  Extracted out;
  out.paged = true;
  for (int i = 0; i < count; ++i)
    out.pages.push_back({static_cast<std::uint64_t>(i + 1), std::move(texts[static_cast<std::size_t>(i)]),
                         poorly_read[static_cast<std::size_t>(i)]});
  return out;
}

}  // namespace korvane::extract
