#ifndef KORVANE_INTERNAL_DOCUMENT_OCR_DASHES_H_
#define KORVANE_INTERNAL_DOCUMENT_OCR_DASHES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Tesseract's models read every dash as "-" or "—" (none of the Debian
// ones knows "–"), and which of the two a book font's en dash becomes is
// chance. The printed dash shows in its width: an en dash is about half an
// em wide, an em dash a whole em. Tesseract's own boxes cannot tell: a thin
// dash of a LaTeX font at 150 dpi is light grey, and its threshold keeps
// only half of it. So the ink is measured on the grey page.
namespace korvane::extract {

// A grey image of 8 bits per pixel as leptonica holds it: rows of `wpl`
// 32-bit words, each with four pixels from its most significant byte on.
struct GreyView {
  const std::uint32_t* data = nullptr;
  int wpl = 0, width = 0, height = 0;
  // 0 black to 255 white; white outside the image.
  int At(int x, int y) const;
};

// A box in the page image; right and bottom are the last column and row.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One symbol of a word as Tesseract read it.
struct OcrSymbol {
  std::string text;
  PixelBox box;
};

// The first and last column of the dash-shaped ink (a bar much wider than
// thick, on its own) that reaches into `box`, on a line whose body (the
// top of its ascenders to the bottom of its descenders) is `body_height`
// pixels high; none when there is no such ink.
struct InkSpan {
  int left = 0, right = 0;
  bool operator==(const InkSpan&) const = default;
};
std::optional<InkSpan> DashInk(const GreyView& image, const PixelBox& box, double body_height);

// "—" for a dash `width` pixels wide on a line of `body_height`, else "–".
std::string_view DashOfWidth(int width, double body_height);

// The word that `symbols` spell, each dash read as "–" or "—" being the one
// that its ink's width shows; a dash read as several symbols ("-—") becomes
// one. Where a dash's own box holds no dash, it is sought in and beside
// the word's box (`word_box`). A dash whose ink cannot be measured stays
// as read.
std::string WithPrintedDashes(const std::vector<OcrSymbol>& symbols, const PixelBox& word_box, const GreyView& image,
                              double body_height);

// Whether the word holds a dash whose kind its width decides.
bool HasWideDash(std::string_view word);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OCR_DASHES_H_
