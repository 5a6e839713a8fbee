#include "internal/document/pdf/text_layer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "internal/document/pdf/bounded_copy.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/process/wire.h"
#include "internal/platform/workers/cpus.h"
#include "internal/platform/workers/workers.h"

namespace korvane::extract {
namespace {

// Pages for each worker that reads a text layer, at the least: every worker
// but the first opens the file itself, which only pays off over some pages.
constexpr int kPagesPerWorker = 4;

// The text layer of every page, read on parallel workers, each with its own
// poppler document opened from `file` (`doc` serves the calling thread; a
// helper that cannot open the file leaves the pages to the others). The
// first failing page, in page order, fails the whole read.
StatusOr<std::vector<PageWords>> ReadWords(const PdfFile& file, const PdfDocument& doc) {
  const int count = doc.page_count();
  const int cores = static_cast<int>(workers::UsableCPUs());
  const int workers = std::clamp(count / kPagesPerWorker, 1, cores);
  std::vector<std::optional<StatusOr<PageWords>>> pages(static_cast<std::size_t>(count));
  auto read = [&](const PdfDocument& own, workers::Items& items) {
    while (const auto i = items.Next()) pages[*i] = own.Words(static_cast<int>(*i));
  };
  workers::Share(static_cast<std::size_t>(workers), pages.size(), [&](std::size_t worker, workers::Items& items) {
    if (worker == 0) {
      read(doc, items);
    } else if (auto own = file.Open()) {
      read(*own, items);
    }
  });
  std::vector<PageWords> words;
  words.reserve(pages.size());
  for (auto& page : pages) {
    if (!*page) return Fail(page->error());
    words.push_back(std::move(**page));
  }
  return words;
}

// The layer as it crosses the pipe: the page count, each page's size (a
// flag whether it could be read, its width and height), then, when the
// words were read, each page's flag and its text's length and bytes.
std::string Encode(const TextLayer& layer) {
  std::string out;
  process::PutNumber(out, static_cast<std::uint64_t>(layer.page_count));
  for (const std::optional<PageSize>& size : layer.sizes) {
    process::PutNumber(out, size ? 1 : 0);
    process::PutDouble(out, size ? size->width : 0);
    process::PutDouble(out, size ? size->height : 0);
  }
  for (std::size_t i = 0; i < layer.texts.size(); ++i) {
    process::PutNumber(out, layer.has_words[i] ? 1 : 0);
    process::PutNumber(out, layer.texts[i].size());
    out += layer.texts[i];
  }
  return out;
}

std::optional<TextLayer> Decode(std::string_view in) {
  process::Decoder d(in);
  TextLayer layer;
  const auto count = d.Number();
  if (!count || *count > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
  layer.page_count = static_cast<int>(*count);
  for (int i = 0; i < layer.page_count; ++i) {
    const auto known = d.Number();
    const auto width = d.Double();
    const auto height = d.Double();
    if (!known || !width || !height) return std::nullopt;
    layer.sizes.push_back(*known != 0 ? std::optional(PageSize{*width, *height}) : std::nullopt);
  }
  while (!d.done()) {
    const auto flag = d.Number();
    const auto size = d.Number();
    if (!flag || !size) return std::nullopt;
    auto text = d.Bytes(*size);
    if (!text) return std::nullopt;
    layer.has_words.push_back(*flag != 0);
    layer.texts.push_back(std::move(*text));
  }
  return layer;
}

// The work of the helper.
StatusOr<TextLayer> Read(const PdfFile& file, bool words) {
  auto doc = file.Open();
  if (!doc) return Fail(doc.error());
  TextLayer layer;
  layer.page_count = doc->page_count();
  for (int i = 0; i < layer.page_count; ++i) {
    auto size = doc->Size(i);
    layer.sizes.push_back(size ? std::optional(*size) : std::nullopt);
  }
  if (!words) return layer;
  auto read = ReadWords(file, *doc);
  if (!read) return Fail(read.error());
  for (const PageWords& page : *read) layer.has_words.push_back(!page.empty());
  layer.texts = RenderPages(std::move(*read));
  return layer;
}

// The request: the file's path, and whether to read the words.
const CopyWork kReadTextLayer("read-pdf-text-layer", [](std::string_view request) -> StatusOr<std::string> {
  process::Decoder d(request);
  const auto path = d.SizedBytes();
  const auto words = d.Number();
  if (!path || !words) return Fail("a request that no PDF reader takes");
  auto layer = Read(PdfFile::Read(*path), *words != 0);
  if (!layer) return Fail(layer.error());
  return Encode(*layer);
});

}  // namespace

StatusOr<TextLayer> ReadTextLayer(const std::string& path, bool words) {
  std::string request;
  process::PutBytes(request, path);
  process::PutNumber(request, words ? 1 : 0);
  auto encoded = InBoundedCopy("the PDF", "read", limits::kPdfReadTime, kReadTextLayer, request);
  if (!encoded) return Fail(encoded.error());
  auto layer = Decode(*encoded);
  if (!layer) return Fail("the PDF reader failed (its answer is cut short)");
  return *layer;
}

}  // namespace korvane::extract
