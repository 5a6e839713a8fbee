#ifndef KORVANE_INTERNAL_DOCUMENT_PDF_POPPLER_READER_H_
#define KORVANE_INTERNAL_DOCUMENT_PDF_POPPLER_READER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The PDF calls that korvane makes into poppler, served by a module of our
// own that alone links poppler: poppler and the two dozen libraries that
// it needs took half the start-up of every run, PDF or not. The program
// carries the module, or finds it installed beside itself, and opens it on
// the first PDF (poppler_module.h). Only standard types cross, so both
// sides share nothing but this header.
namespace korvane::extract::poppler_reader {

// A run of characters in one font, as the page's content draws it: a word,
// or the part of a word that one font sets. No run holds white space; how
// far apart two runs stand is all that tells whether a space parts them.
struct Word {
  std::string text;  // UTF-8
  double left = 0, top = 0, right = 0, bottom = 0;
  double baseline = 0;
  double font_size = 0;
  int font = 0;  // index into PageText::fonts
};

// A page's text layer in the order its content draws it.
struct PageText {
  std::vector<Word> words;
  std::vector<std::string> fonts;  // names as the PDF gives them ("ABCDEF+DejaVuSans-Bold")
};

// A page rendered in grey, one byte per pixel; valid during the callback.
struct GreyImage {
  int width = 0, height = 0, bytes_per_row = 0;
  const char* data = nullptr;
};

// One opened document. One object serves one thread.
class Document {
 public:
  virtual ~Document() = default;
  virtual int PageCount() const = 0;
  // False when the page cannot be read.
  virtual bool Words(int index, PageText& page) const = 0;
  virtual bool PageSize(int index, double& width, double& height) const = 0;
  // The resolution in pixels per inch of the image that covers most of the
  // page when the page is a scan: images, the largest over at least half
  // of it, and no visible text (an invisible text layer aside); 0 for any
  // other page. False when the page cannot be read.
  virtual bool ScanResolution(int index, double& ppi) const = 0;
  // Renders the page at `dpi` and hands it to `take`; false when the page
  // cannot be read or rendered, else what `take` returned.
  virtual bool RenderGrey(int index, int dpi, const std::function<bool(const GreyImage&)>& take) const = 0;
};

enum class Opened { kOk, kUnreadable, kLocked };

// Opens the PDF held in `data` (`size` bytes), or the file `path` when
// `data` is null; `data` must outlive the document. Sets `opened`, and
// returns the document only for kOk.
using OpenFunction = Document* (*)(const char* data, std::size_t size, const char* path, Opened* opened);
inline constexpr char kOpenSymbol[] = "korvane_poppler_open";

}  // namespace korvane::extract::poppler_reader

#endif  // KORVANE_INTERNAL_DOCUMENT_PDF_POPPLER_READER_H_
