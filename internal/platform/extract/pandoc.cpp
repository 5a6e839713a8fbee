#include <chrono>

#include "internal/platform/extract/backends.h"
#include "internal/platform/extract/programs.h"

namespace korvane::extract {
namespace {

constexpr std::chrono::seconds kPandocTimeLimit{120};

}  // namespace

Result<Extracted> ExtractWithPandoc(const std::string& path, const std::string& pandoc_format) {
  if (!FindProgram("pandoc")) return Fail("pandoc is not installed; it reads this format");
  // gfm, not pandoc's own markdown: its smart typography would turn "—" into
  // "---". Without raw HTML, so that anchors and spans the writer cannot
  // express do not clutter the text. --sandbox keeps a document from
  // pulling in other local files.
  auto markdown = RunProgram(
      {"pandoc", "--sandbox", "-f", pandoc_format, "-t", "gfm-raw_html", "--wrap=none", "--", path}, kPandocTimeLimit);
  if (!markdown) return Fail(markdown.error());
  Extracted out;
  out.text = std::move(*markdown);
  return out;
}

}  // namespace korvane::extract
