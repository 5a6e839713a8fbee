/*
 * Wraps text in SGR sequences. Sprint takes the styling decision from the current output, and
 * Render takes it as an argument.
 */
#include "internal/platform/term/style.h"

#include "internal/platform/term/output.h"

namespace korvane::term {
namespace {
constexpr std::string_view kReset = "\x1b[0m";
}  // namespace

std::string Style::Sprint(std::string_view text) const { return Render(text, Current().styled()); }

std::string Style::Render(std::string_view text, bool styled) const {
  // Empty text gets no sequences, so an empty styled part adds no bytes.
  if (!styled || text.empty()) return std::string(text);
  const std::string start = "\x1b[" + sgr_ + "m";
  std::string out = start;
  std::size_t pos = 0;
  // Each embedded reset is kept and followed by this style's start. For "a", styled "b", "c", the
  // outer style resumes before "c".
  for (std::size_t hit; (hit = text.find(kReset, pos)) != std::string_view::npos;) {
    hit += kReset.size();
    out.append(text.substr(pos, hit - pos));
    out.append(start);
    pos = hit;
  }
  out.append(text.substr(pos));
  out.append(kReset);
  return out;
}

}  // namespace korvane::term
