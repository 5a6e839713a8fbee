#ifndef KORVANE_INTERNAL_DOCUMENT_EXTRACT_EXTRACT_H_
#define KORVANE_INTERNAL_DOCUMENT_EXTRACT_EXTRACT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"

// The document-extraction facility: turns a document file (PDF, office
// formats, images, plain text) into Markdown text, page by page where the
// format has pages, by its text layer or by OCR. Text that a reader made
// gives the letters of a ligature ("fi" for "ﬁ"); a text file is passed on
// as it was written.
namespace korvane::extract {

// Tesseract's image preprocessing.
struct ImagePreprocessing {
  bool auto_rotate = false;  // detect the page orientation and turn it upright
  bool deskew = false;       // straighten a slightly tilted scan
};

struct TesseractSettings {
  std::optional<ImagePreprocessing> preprocessing = std::nullopt;
};

struct OcrSettings {
  std::string language = "deu";  // Tesseract language, e.g. "deu", "eng+fra"
  // "tesseract"; "paddleocr" has no engine here and is served by Tesseract.
  std::string backend = "tesseract";
  std::optional<TesseractSettings> tesseract = std::nullopt;
};

struct PageSettings {
  // Put a marker line before every page of the content.
  bool insert_page_markers = false;
  // Every "{page_num}" becomes the decimal page number.
  std::string marker_template = "<!-- page {page_num} -->";
};

struct PostProcessingSettings {
  // Drop blanks and tabs at line ends and collapse runs of blank lines in
  // the text that the facility makes (PDF, OCR, converted formats); plain
  // text and Markdown files are kept as they are written.
  bool enabled = false;
};

// What a caller asks of one extraction; an empty record means the defaults.
struct Settings {
  std::string output_format = "markdown";  // the only format offered
  // Whether an earlier result may serve: intake asks for none, and the
  // facility keeps none, so every extraction reads the file afresh.
  bool use_cache = false;
  std::optional<PageSettings> pages = std::nullopt;
  std::optional<OcrSettings> ocr = std::nullopt;
  std::optional<PostProcessingSettings> post_processing = std::nullopt;
  // Recognise every page by OCR, ignoring a text layer.
  std::optional<bool> force_ocr = std::nullopt;
};

struct Page {
  std::uint64_t number = 0;  // 1-based
  // The page's part of the content: its marker line first when markers
  // are asked for, then its Markdown.
  std::string content;
  // OCR could read only a small part of the page: its findings may be
  // missing.
  bool poorly_read = false;
};

struct ExtractionResult {
  std::string content;      // the whole document, valid UTF-8
  std::string mime_type;    // the file's media type
  std::vector<Page> pages;  // empty for formats without pages
};

// Extracts the file at `path`. Fails with the context's error when `ctx` is
// already cancelled; otherwise with an error that names the file and the
// cause. Extractions in one process never overlap: a call waits for the one
// running.
StatusOr<ExtractionResult> Extract(const Context& ctx, const std::string& path, const Settings& settings);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_EXTRACT_EXTRACT_H_
