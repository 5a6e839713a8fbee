#include "internal/platform/extract/pdf_text_layer.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "internal/platform/fileio/fileio.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/process/process.h"
#include "internal/platform/workers/workers.h"

namespace korvane::extract {
namespace {

// Pages for each worker that reads a text layer, at the least: every worker
// but the first opens the file itself, which only pays off over some pages.
constexpr int kPagesPerWorker = 4;

// The copy's exit code when it could not read the file; its standard
// output then holds the reason.
constexpr int kUnreadable = 1;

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
  workers::Share(static_cast<std::size_t>(workers), [&](std::size_t worker) {
    if (worker == 0) {
      read(doc);
    } else if (auto own = file.Open()) {
      read(*own);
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

// The layer crosses the pipe as numbers (8 bytes, this machine's order)
// and bytes: the page count, then each page's flag and its text's length
// and bytes.
void PutNumber(std::string& out, std::uint64_t n) {
  char bytes[sizeof n];
  std::memcpy(bytes, &n, sizeof n);
  out.append(bytes, sizeof n);
}

std::string Encode(const TextLayer& layer) {
  std::string out;
  PutNumber(out, static_cast<std::uint64_t>(layer.page_count));
  for (std::size_t i = 0; i < layer.texts.size(); ++i) {
    PutNumber(out, layer.has_words[i] ? 1 : 0);
    PutNumber(out, layer.texts[i].size());
    out += layer.texts[i];
  }
  return out;
}

class Decoder {
 public:
  explicit Decoder(std::string_view in) : in_(in) {}
  std::optional<std::uint64_t> Number() {
    std::uint64_t n = 0;
    if (in_.size() < sizeof n) return std::nullopt;
    std::memcpy(&n, in_.data(), sizeof n);
    in_.remove_prefix(sizeof n);
    return n;
  }
  std::optional<std::string> Bytes(std::uint64_t size) {
    if (in_.size() < size) return std::nullopt;
    std::string bytes(in_.substr(0, size));
    in_.remove_prefix(size);
    return bytes;
  }
  bool done() const { return in_.empty(); }

 private:
  std::string_view in_;
};

std::optional<TextLayer> Decode(std::string_view in) {
  Decoder d(in);
  TextLayer layer;
  const auto count = d.Number();
  if (!count || *count > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
  layer.page_count = static_cast<int>(*count);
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

// The work of the copy: the layer, encoded, on standard output; or the
// reason it could not be read and kUnreadable.
StatusOr<TextLayer> Read(const PdfFile& file, bool words) {
  auto doc = file.Open();
  if (!doc) return Fail(doc.error());
  TextLayer layer;
  layer.page_count = doc->page_count();
  if (!words) return layer;
  auto read = ReadWords(file, *doc);
  if (!read) return Fail(read.error());
  layer.texts = RenderPages(*read);
  for (const PageWords& page : *read) layer.has_words.push_back(!page.empty());
  return layer;
}

int Serve(const PdfFile& file, bool words) {
  const auto layer = Read(file, words);
  if (!layer) {
    (void)fileio::WriteAll(STDOUT_FILENO, layer.error().message());
    return kUnreadable;
  }
  return fileio::WriteAll(STDOUT_FILENO, Encode(*layer)) == 0 ? 0 : kUnreadable;
}

process::Limits ReadLimits() {
  if (limits::kSanitizerShadowMemory) return {.time = limits::kPdfReadTime};
  return {.time = limits::kPdfReadTime, .data = limits::kPdfReadMemory};
}

}  // namespace

StatusOr<TextLayer> ReadTextLayer(const PdfFile& file, bool words) {
  // Opened here, once for the process: the copy must not open it itself,
  // which may need a temporary file and the clean-up's lock.
  if (Status loaded = PdfFile::LoadReader(); !loaded) return Fail(loaded.error());
  const std::string too_large =
      "the PDF needs more than " + limits::DescribeBytes(limits::kPdfReadMemory) + " of memory to read";
  auto forked = process::RunForked(
      "reading the PDF", [&] { return Serve(file, words); }, ReadLimits());
  if (!forked && Is(forked.error(), process::kTimedOut)) {
    return Fail("the PDF takes longer than " + std::to_string(limits::kPdfReadTime.count()) + " s to read");
  }
  if (!forked && Is(forked.error(), process::kOutOfMemory)) return Fail(too_large);
  if (!forked) return Fail(forked.error());
  // poppler's own allocator aborts when memory runs out.
  if (forked->signal == SIGABRT && forked->err.find("Out of memory") != std::string::npos) return Fail(too_large);
  if (forked->signal != 0) return Fail("the PDF reader failed (signal " + std::to_string(forked->signal) + ")");
  if (forked->exit_code == kUnreadable) return Fail(forked->out);
  auto layer = forked->exit_code == 0 ? Decode(forked->out) : std::nullopt;
  if (!layer) return Fail("the PDF reader failed (exit code " + std::to_string(forked->exit_code) + ")");
  return *layer;
}

}  // namespace korvane::extract
