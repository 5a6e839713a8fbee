#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "internal/platform/extract/backends.h"
#include "internal/platform/extract/pdf.h"

namespace korvane::extract {
namespace {

constexpr int kOcrDpi = 300;
// Pages for each worker that reads a text layer, at the least: every worker
// but the first opens the file itself, which only pays off over some pages.
constexpr int kPagesPerWorker = 4;

// The text layer of every page, read on parallel workers, each with its own
// poppler document opened from `file` (`doc` serves the calling thread; a
// helper that cannot open the file leaves the pages to the others). The
// first failing page, in page order, fails the whole read.
StatusOr<std::vector<PageWords>> ReadWords(const PdfFile& file, const PdfDocument& doc) {
  const int count = doc.page_count();
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int workers = std::clamp(count / kPagesPerWorker, 1, cores);
  std::vector<std::optional<StatusOr<PageWords>>> pages(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  auto read = [&](const PdfDocument& own) {
    for (int i; (i = next.fetch_add(1)) < count;) pages[static_cast<std::size_t>(i)] = own.Words(i);
  };
  {
    std::vector<std::jthread> helpers;
    try {
      for (int w = 1; w < workers; ++w) {
        helpers.emplace_back([&] {
          if (auto own = file.Open()) read(*own);
        });
      }
    } catch (const std::system_error&) {
      // No more threads to be had: those running, and this one, read on.
    }
    read(doc);
  }
  std::vector<PageWords> words;
  words.reserve(pages.size());
  for (auto& page : pages) {
    if (!*page) return Fail(page->error());
    words.push_back(std::move(**page));
  }
  return words;
}

// Every OCR worker opens the file itself: a poppler document must not be
// shared between threads.
PageImagesFactory RenderedPages(const PdfFile& file) {
  return [file]() -> StatusOr<PageImages> {
    auto doc = file.Open();
    if (!doc) return Fail(doc.error());
    auto shared = std::make_shared<PdfDocument>(std::move(*doc));
    return PageImages{.pixels = [shared](int index) { return shared->RenderedPixels(index, kOcrDpi); },
                      .image = [shared](int index) { return shared->Render(index, kOcrDpi); }};
  };
}

}  // namespace

StatusOr<Extracted> ExtractPdf(const std::string& path, const BackendOptions& options) {
  const PdfFile file = PdfFile::Read(path);
  auto doc = file.Open();
  if (!doc) return Fail(doc.error());
  int count = doc->page_count();
  std::vector<PageWords> words(static_cast<std::size_t>(count));
  if (!options.force_ocr) {
    auto read = ReadWords(file, *doc);
    if (!read) return Fail(read.error());
    words = std::move(*read);
  }
  std::vector<std::string> texts = RenderPages(words);
  std::vector<bool> poorly_read(static_cast<std::size_t>(count));

  // Pages without a text layer are scans (or blank): OCR reads them.
  std::vector<int> scanned;
  for (int i = 0; i < count; ++i)
    if (words[static_cast<std::size_t>(i)].empty()) scanned.push_back(i);
  if (!scanned.empty()) {
    auto recognised = RecognisePages(scanned, RenderedPages(file), options.ocr);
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
