#ifndef KORVANE_INTERNAL_DOCUMENT_TESTING_PDF_WRITER_H_
#define KORVANE_INTERNAL_DOCUMENT_TESTING_PDF_WRITER_H_

#include <optional>
#include <string>
#include <vector>

// A minimal PDF writer for test and benchmark documents: text in
// Helvetica and Helvetica-Bold, or one JPEG image per page.
namespace korvane::extract::testing {

struct TextRun {
  double x = 72;  // points from the left edge
  double y = 72;  // points from the top edge to the baseline
  double size = 11;
  bool bold = false;
  std::string text;  // UTF-8; characters outside Windows-1252 become '?'
};

struct JpegImage {
  std::string data;
  int width = 0, height = 0;
  int components = 1;  // 1 grey, 3 RGB
};

struct PdfPage {
  std::vector<TextRun> runs = {};
  std::optional<JpegImage> image = std::nullopt;  // drawn over the whole page
  double width = 595, height = 842;               // A4
};

// How the text layer gives ä, ö, ü, Ä, Ö, Ü; the page shows them whole.
enum class UmlautLayer {
  kWhole,
  kDecomposed,     // the base letter and U+0308, as LaTeX's old font encoding does
  kDiaeresisOnly,  // a spacing "¨" alone, the letter lost: a damaged layer
};

struct PdfOptions {
  UmlautLayer umlauts = UmlautLayer::kWhole;
  // Protected with a user password, so nothing opens without it.
  bool encrypted = false;
};

std::string MakePdf(const std::vector<PdfPage>& pages, const PdfOptions& options = {});

// A PDF of the given object bodies as they stand, numbered from 1, the
// first the catalogue: for documents that pages of runs cannot describe.
std::string PdfOfObjects(const std::vector<std::string>& objects);

}  // namespace korvane::extract::testing

#endif  // KORVANE_INTERNAL_DOCUMENT_TESTING_PDF_WRITER_H_
