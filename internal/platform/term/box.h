#ifndef KORVANE_INTERNAL_PLATFORM_TERM_BOX_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_BOX_H_

#include <string>
#include <string_view>

namespace korvane::term {

struct BoxOptions {
  // Shown in the middle of the top line; none when empty.
  std::string title;
  // Blank columns between the vertical lines and the text.
  int left_padding = 1;
  int right_padding = 1;
};

// The text, split at line feeds, framed by "┌", "┐", "└", "┘", "─" and
// "|", as wide as its widest line (or the title) plus the paddings.
// Styled parts of the text take no width. Ends with a line feed.
std::string RenderBox(std::string_view text, const BoxOptions& options = {});

void PrintBox(std::string_view text, const BoxOptions& options = {});

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_BOX_H_
