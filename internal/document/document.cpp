/*
 * Turns one document file into text. The path is checked with stat and, for regular files, with
 * open, so that access errors carry the system's reason. An extraction facility is then asked for
 * the embedded text layer, and decomposed umlauts are composed in the text and in every page. When
 * the layer shows diaereses that cannot be composed, the file is extracted again with OCR forced.
 * Load binds the real extractor, and LoadWith takes any Extractor so that tests can answer from a
 * queue. Page markers are injected only into a kept embedded layer, while OCR text is returned as
 * extracted.
 */
#include "internal/document/document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "internal/document/internal.h"
#include "internal/platform/slog/slog.h"

namespace korvane::document {
namespace {

constexpr std::string_view kCombiningDiaeresis = "\u0308";
constexpr std::string_view kSpacingDiaeresis = "\u00A8";

std::int64_t CountOf(std::string_view text, std::string_view needle) {
  std::int64_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

// The file's status, following symbolic links, in the form "stat PATH: why".
StatusOr<struct stat> Stat(const std::string& path) {
  struct stat st {};
  // A path with a NUL byte would be cut short by the system call.
  if (path.find('\0') != std::string::npos) {
    // The message takes EINVAL's text without making the call, so it still reads "stat PATH: why".
    return Fail("stat " + path + ": " + std::strerror(EINVAL));
  }
  if (::stat(path.c_str(), &st) != 0) return Fail("stat " + path + ": " + std::strerror(errno));
  return st;
}

// Opens a regular file for reading once, so that a file the user may not
// read fails with the system's reason instead of a guess at its format.
Status CheckReadable(const std::string& path) {
  // Only whether the open succeeds matters, so the descriptor is closed at once and nothing is
  // read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Fail("open " + path + ": " + std::strerror(errno));
  ::close(fd);
  return {};
}

// The pages that OCR read poorly, by number.
std::vector<std::uint64_t> PoorlyReadPages(const std::vector<extract::Page>& pages) {
  std::vector<std::uint64_t> numbers;
  for (const extract::Page& page : pages)
    if (page.poorly_read) numbers.push_back(page.number);
  return numbers;
}

StatusOr<extract::ExtractionResult> extract(const Extractor& facility, const Context& ctx, const std::string& path,
                                            const std::string& language, bool force_ocr) {
  // With force_ocr false, extractionSettings leaves Settings::force_ocr unset rather than setting
  // it to false. Any failure is prefixed "extracting document text: ".
  auto result = facility(ctx, path, extractionSettings(language, force_ocr));
  if (!result) return Fail(Wrap("extracting document text", result.error()));
  return result;
}

StatusOr<Document> extractWithOCR(const Extractor& facility, const Context& ctx, const std::string& path,
                                  const std::string& language) {
  auto result = extract(facility, ctx, path, language, true);
  if (!result) return Fail(result.error());
  slog::Debug("OCR extraction complete", {{"characters", result->content.size()}, {"mime_type", result->mime_type}});
  // The OCR content goes out as the facility gave it. Nothing is composed and no markers are
  // injected, and the page records serve only for PoorlyReadPages.
  return Document{path, std::move(result->content), std::move(result->mime_type), PoorlyReadPages(result->pages)};
}

}  // namespace

// Builds the facility's settings: Markdown output, no cache, page markers from a "{page_num}"
// template, OCR in the given language with auto-rotate and deskew, and post-processing on. The
// extractor in extract.cpp accepts the "paddleocr" backend and serves it with Tesseract, reading
// these Tesseract preprocessing flags.
extract::Settings extractionSettings(const std::string& language, bool force_ocr) {
  extract::Settings s;
  s.output_format = "markdown";
  s.use_cache = false;
  s.pages = extract::PageSettings{.insert_page_markers = true, .marker_template = "<!-- page {page_num} -->"};
  extract::OcrSettings ocr;
  ocr.language = language;
  ocr.backend = "paddleocr";
  ocr.tesseract =
      extract::TesseractSettings{.preprocessing = extract::ImagePreprocessing{.auto_rotate = true, .deskew = true}};
  s.ocr = std::move(ocr);
  s.post_processing = extract::PostProcessingSettings{.enabled = true};
  if (force_ocr) s.force_ocr = true;
  return s;
}

StatusOr<Document> LoadWith(const Extractor& facility, const Context& ctx, const std::string& path,
                            const std::string& language, bool force_ocr) {
  slog::Debug("checking document path", {{"path", path}});
  // stat follows symbolic links, so a link to a directory is rejected as a directory, and a
  // dangling link fails here.
  auto st = Stat(path);
  if (!st) return Fail(Wrap("cannot access document", st.error()));
  if (S_ISDIR(st->st_mode)) return Fail("path is a directory, not a file: " + path);
  // Only regular files get the open check. Other kinds that are not directories go on to the
  // facility unchecked.
  if (S_ISREG(st->st_mode)) {
    if (Status readable = CheckReadable(path); !readable) return Fail(Wrap("cannot access document", readable.error()));
  }
  slog::Debug("extracting document text", {{"path", path}, {"size", static_cast<std::int64_t>(st->st_size)}});

  if (force_ocr) {
    slog::Info("force-OCR enabled, skipping embedded text layer");
    return extractWithOCR(facility, ctx, path, language);
  }

  slog::Info("trying embedded text extraction");
  auto result = extract(facility, ctx, path, language, false);
  if (!result) return Fail(result.error());

  // Without either mark the layer skips composing, and its pages keep their content unchanged.
  if (HoldsDiaeresis(result->content)) {
    ComposedDiaereses composed = ComposeDiaereses(result->content);
    // The broken-layer test runs on the composed text, so marks that did compose do not count
    // against the layer.
    if (textLayerIsBroken(composed.text)) {
      slog::Info("broken text layer detected (decomposed umlauts), re-extracting with OCR",
                 {{"combining_diaeresis_count", CountOf(result->content, kCombiningDiaeresis)},
                  {"standalone_diaeresis_count", CountOf(result->content, kSpacingDiaeresis)}});
      return extractWithOCR(facility, ctx, path, language);
    }
    // A layer that holds only diaeresis symbols composes nothing, so it logs nothing here.
    if (composed.combining + composed.spacing > 0) {
      slog::Info("decomposed umlauts composed in the embedded text layer",
                 {{"combining_diaeresis_count", composed.combining}, {"standalone_diaeresis_count", composed.spacing}});
    }
    // The pages the same way, so that each is still found in the text.
    result->content = std::move(composed.text);
    for (extract::Page& page : result->pages) page.content = ComposeDiaereses(page.content).text;
  }

  slog::Info("embedded text layer is intact, using it directly", {{"characters", result->content.size()}});
  // As the tests show, each page's marker line is inserted where that page's content is found in
  // the text. This happens even when the facility's own marker line already stands there.
  std::string text = injectPageMarkers(std::move(result->content), result->pages);
  return Document{path, std::move(text), std::move(result->mime_type), PoorlyReadPages(result->pages)};
}

StatusOr<Document> Load(const Context& ctx, const std::string& path, const std::string& language, bool force_ocr) {
  // The production entry point: LoadWith bound to extract::Extract.
  return LoadWith(extract::Extract, ctx, path, language, force_ocr);
}

}  // namespace korvane::document
