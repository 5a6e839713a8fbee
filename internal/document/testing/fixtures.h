#ifndef KORVANE_INTERNAL_DOCUMENT_TESTING_FIXTURES_H_
#define KORVANE_INTERNAL_DOCUMENT_TESTING_FIXTURES_H_

#include <string>

#include "internal/document/testing/pdf_writer.h"
#include "internal/platform/errors/errors.h"

// Files for tests and benchmarks, made in a scratch directory with the
// project's own tools (the PDF writer, pdftoppm, pandoc).
namespace korvane::extract::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it at destruction.
class ScratchDir {
 public:
  ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir();

  const std::string& path() const { return path_; }
  // path()/name
  std::string File(const std::string& name) const;
  // Writes `bytes` to path()/name and returns that path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);

// Page 1 of the PDF rendered by pdftoppm at `dpi` as "png", "jpeg" or
// "tiff"; returns the image's path (`out_base` plus the extension).
StatusOr<std::string> RenderFirstPage(const std::string& pdf, const std::string& out_base, int dpi,
                                      const std::string& format);

// How a copier or a phone spoils a page image.
struct Degradation {
  double speckle = 0;   // share of the pixels set to black or white at random
  double contrast = 1;  // ink kept at this share of its darkness
  double darkest = 1;   // light falling from the top-left corner to this share at the bottom-right one
  int grain = 0;        // up to this much added to or taken from each pixel
  bool operator==(const Degradation&) const = default;
};

// Spoils the grey JPEG image at `path` in place, the same way on every run.
Status Degrade(const std::string& path, const Degradation& degradation);

// The JPEG file with its size, ready for a PDF page.
StatusOr<JpegImage> ReadJpeg(const std::string& path);

// A scan at `dpi`, made by pdftoppm in `dir`, of a page of 200 by 100
// points that shows `word` large: a JPEG ready for a PDF page.
StatusOr<JpegImage> ScanOfWord(const ScratchDir& dir, const std::string& word, int dpi);

// A compound document (the container of .doc, .xls and .ppt) holding
// nothing but its root entry.
std::string EmptyCompoundFile();

// Markdown converted by pandoc to `out` (its extension names the format).
Status ConvertWithPandoc(const std::string& markdown_file, const std::string& out);

}  // namespace korvane::extract::testing

#endif  // KORVANE_INTERNAL_DOCUMENT_TESTING_FIXTURES_H_
