#ifndef KORVANE_INTERNAL_DOCUMENT_OCR_OCR_H_
#define KORVANE_INTERNAL_DOCUMENT_OCR_OCR_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "internal/document/ocr/pix.h"
#include "internal/document/ocr/reading.h"
#include "internal/platform/errors/errors.h"

namespace korvane::extract {

struct OcrOptions {
  std::string language = "deu";  // one or more Tesseract languages joined by '+'
  bool auto_rotate = false;
  bool deskew = false;
  int threads = 0;  // 0: one per core
};

// Tesseract's data directory, found at build time. It is handed to
// Tesseract explicitly, so TESSDATA_PREFIX plays no part.
const std::string& TessdataDir();

// Fails unless `language` is well-formed and every part of it is installed.
Status CheckLanguage(const std::string& language);

// The page images of one document for one worker thread, by 0-based index.
struct PageImages {
  // The number of pixels of the page's image, known before it is made.
  std::function<StatusOr<std::int64_t>(int index)> pixels;
  std::function<StatusOr<PixPtr>(int index)> image;
};
// Makes a PageImages for one worker thread (each may open its own file).
// Called for every worker before the first starts.
using PageImagesFactory = std::function<StatusOr<PageImages>()>;

// Recognises the pages `indices` on parallel worker threads, each with its
// own Tesseract instance, and returns their readings in the order of
// `indices`. A page that the first reading reads poorly is read a second
// time with adaptive thresholding, and the better reading counts. The images held at once stay within the pixel budget.
// The first failing page (in that order) fails the whole call; more pages
// than limits::kMaxOcrPages fail it before any is read.
StatusOr<std::vector<PageReading>> RecognisePages(const std::vector<int>& indices, const PageImagesFactory& images,
                                                  const OcrOptions& options);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OCR_OCR_H_
