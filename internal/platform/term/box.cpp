/*
 * Draws text in a frame of box-drawing characters. RenderBox splits the text at line feeds and
 * measures each line in display columns. The inner width is the widest line plus both paddings, or
 * the title plus one dash on each side if that is wider. The title is centred in the top border,
 * and each line is padded with blanks to the inner width. PrintBox sends the result to the current
 * output.
 */
#include "internal/platform/term/box.h"

#include <algorithm>
#include <vector>

#include "internal/platform/term/output.h"
#include "internal/platform/term/width.h"

namespace korvane::term {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    // Text without a line feed gives one line, and empty text gives one empty line. A trailing
    // line feed gives an empty last line, which becomes a blank row.
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.append(piece);
  return out;
}

}  // namespace

std::string RenderBox(std::string_view text, const BoxOptions& options) {
  const std::vector<std::string_view> lines = SplitLines(text);
  int text_width = 0;
  for (std::string_view line : lines) text_width = std::max(text_width, DisplayWidth(line));

  const std::string title = options.title.empty() ? "" : " " + options.title + " ";
  const int title_width = DisplayWidth(title);
  // The inner width leaves at least one "─" on either side of the title.
  const int inner =
      std::max(text_width + options.left_padding + options.right_padding, title.empty() ? 0 : title_width + 2);

  // An odd remainder goes to the right. With inner 15 and " Summary " (9 columns) this gives 3
  // dashes before and 3 after.
  const int before_title = (inner - title_width) / 2;
  std::string out = "┌" + Repeat("─", before_title) + title + Repeat("─", inner - title_width - before_title) + "┐\n";
  const std::string left(static_cast<std::size_t>(options.left_padding), ' ');
  for (std::string_view line : lines) {
    // When the paddings are not negative, fill is at least right_padding, because inner covers the
    // widest line plus both paddings.
    const int fill = inner - options.left_padding - DisplayWidth(line);
    out += "|" + left + std::string(line) + std::string(static_cast<std::size_t>(fill), ' ') + "|\n";
  }
  out += "└" + Repeat("─", inner) + "┘\n";
  return out;
}

void PrintBox(std::string_view text, const BoxOptions& options) { Print(RenderBox(text, options)); }

}  // namespace korvane::term
