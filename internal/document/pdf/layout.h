#ifndef KORVANE_INTERNAL_DOCUMENT_PDF_LAYOUT_H_
#define KORVANE_INTERNAL_DOCUMENT_PDF_LAYOUT_H_

#include <string>
#include <vector>

namespace korvane::extract {

// A run of text in one font, in the order the page's content draws it: a
// word, or the part of one that a font sets. Coordinates in points, y
// growing downwards.
struct Word {
  std::string text;  // UTF-8, no white space
  double left = 0, top = 0, right = 0, bottom = 0;
  double baseline = 0;
  double font_size = 0;
  bool bold = false;
};

using PageWords = std::vector<Word>;

// The Markdown of every page: runs grouped into lines and words as
// `pdftotext -raw` groups them (a gap wider than a fraction of the font
// size parts two words), lines into paragraphs (separated by blank lines;
// a wrapped line continues its paragraph or list item), lines set larger
// than the document's body text as headings ("#" to "###" by size, or as
// deep as their number "1", "1.1" where they have one), bold runs as
// "**…**", bulleted lines as "- " and numbered ones as "1. " list items.
// A closing quote drawn lowered before a word is the opening quote the page
// shows ("„", "‚"). A page without words gives "".
std::vector<std::string> RenderPages(std::vector<PageWords> pages);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_PDF_LAYOUT_H_
