/*
 * Reads a plain text file whole under a size limit, and tidies extracted text in place.
 */
#include <algorithm>
#include <string>

#include "internal/platform/extract/backends.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {

StatusOr<Extracted> ReadTextFile(const std::string& path) {
  auto bytes = fileio::ReadBounded(path, limits::kTextFileBytes);
  // Only the size error is reworded to name the limit; any other error passes through.
  if (!bytes && Is(bytes.error(), fileio::kTooLarge)) {
    return Fail("the text file is too large to analyse (more than " + limits::DescribeBytes(limits::kTextFileBytes) +
                ")");
  }
  if (!bytes) return Fail(bytes.error());
  Extracted out;
  out.text = std::move(*bytes);
  return out;
}

// In place: the text only shrinks, and lines move whole.
void Tidy(std::string& text) {
  // The write position, which never passes the read position i.
  std::size_t out = 0;
  const auto drop_blanks = [&] {
    while (out > 0 && (text[out - 1] == ' ' || text[out - 1] == '\t')) --out;
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = std::min(text.find('\n', i), text.size());
    // The copy may overlap, since out is at most i.
    if (out != i) std::char_traits<char>::move(text.data() + out, text.data() + i, end - i);
    out += end - i;
    i = end;
    if (i == text.size()) break;
    drop_blanks();
    // Trailing spaces and tabs are dropped and runs of blank lines are collapsed to one, e.g. "a
    // \n\n\n\nb\t" becomes "a\n\nb".
    if (out < 2 || text[out - 1] != '\n' || text[out - 2] != '\n') text[out++] = '\n';
    ++i;
  }
  drop_blanks();
  text.resize(out);
}

}  // namespace korvane::extract
