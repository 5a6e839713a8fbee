#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_LAYOUT_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_LAYOUT_H_

#include <string>
#include <vector>

namespace korvane::extract {

// One word of a PDF text layer, in reading order. Coordinates in points,
// y growing downwards.
struct Word {
  std::string text;  // UTF-8
  double left = 0, top = 0, right = 0, bottom = 0;
  double font_size = 0;
  bool bold = false;
  bool space_after = true;
};

using PageWords = std::vector<Word>;

// The Markdown of every page: lines grouped into paragraphs (separated by
// blank lines), lines set larger than the document's body text as headings
// ("#" for the largest size, down to "###"), bold runs as "**…**", and
// bulleted lines as "- " list items. A page without words gives "".
std::vector<std::string> RenderPages(const std::vector<PageWords>& pages);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_PDF_LAYOUT_H_
