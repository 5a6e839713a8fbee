#ifndef KORVANE_INTERNAL_ANALYSIS_STRUCTURE_H_
#define KORVANE_INTERNAL_ANALYSIS_STRUCTURE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/scanner/scanner.h"
#include "internal/scanner/textutil/scan_text.h"

namespace korvane::analysis {

// Where an offset lies: its page, enclosing heading and section text.
struct Location {
  std::int64_t Page = 0;
  scanner::SharedString Heading;
  std::int64_t HeadingLevel = 0;
  scanner::SharedString SectionText;
};

// The page and heading layout of one text, parsed in one pass.
class Structure {
 public:
  Location Locate(std::int64_t offset) const;

 private:
  friend Structure ParseStructure(const textutil::ScanText& text);

  // A stretch of the text with one page and one enclosing heading.
  struct Region {
    std::int64_t StartOffset = 0;
    std::int64_t Page = 0;
    scanner::SharedString Heading;
    std::int64_t HeadingLevel = 0;
    std::int64_t SectionStart = 0;
    std::int64_t SectionEnd = 0;
    scanner::SharedString SectionText;  // made once per region
  };

  std::vector<Region> regions_;  // ascending by StartOffset
};

// Splits the text at line feeds; a page marker anywhere in a line changes
// the page (tested before headings, in fenced code blocks too), a line
// "#{1,6} text" without indentation and outside fenced code blocks is a
// heading, and each heading opens a section that ends at the next heading of
// any level. Headings and section texts share the
// text's bytes.
Structure ParseStructure(const textutil::ScanText& text);

}  // namespace korvane::analysis

#endif  // KORVANE_INTERNAL_ANALYSIS_STRUCTURE_H_
