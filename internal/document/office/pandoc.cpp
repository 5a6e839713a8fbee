#include "internal/document/office/pandoc.h"

#include "internal/document/office/programs.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/process/process.h"

namespace korvane::extract {
namespace {

constexpr char kTooComplex[] = "document too large or too deeply nested to convert";
// How pandoc's runtime ends when its heap limit is reached.
constexpr int kHeapExhaustedStatus = 251;

}  // namespace

StatusOr<std::string> ReadWithPandoc(const std::string& path, const std::string& pandoc_format) {
  if (!process::FindProgram("pandoc")) return Fail("pandoc is not installed; it reads this format");
  // The heap limit goes to pandoc's runtime, which then stops with a status
  // of its own that tells the cause. gfm, not pandoc's own markdown: its
  // smart typography would turn "—" into "---". Without raw HTML, so that
  // anchors and spans the writer cannot express do not clutter the text.
  // --sandbox keeps a document from pulling in other local files.
  const std::string heap = "-M" + std::to_string(limits::kPandocHeap / limits::kMiB) + "m";
  const std::vector<std::string> argv = {"pandoc",      "+RTS", heap,           "-RTS",        "--sandbox", "-f",
                                         pandoc_format, "-t",   "gfm-raw_html", "--wrap=none", "--",        path};
  // Its text is bounded as a text file's is: a small file can make pandoc
  // write gigabytes (one large table cell repeated in every row).
  auto outcome = process::Run(argv, "", {.time = limits::kPandocTime, .output = limits::kTextFileBytes});
  if (!outcome) {
    if (Is(outcome.error(), process::kTimedOut)) return Fail(Wrap(kTooComplex, outcome.error()));
    if (Is(outcome.error(), process::kOutputTooLarge)) {
      return Fail("the document's text is too large to analyse (more than " +
                  limits::DescribeBytes(limits::kTextFileBytes) + ")");
    }
    return Fail(outcome.error());
  }
  if (outcome->exit_code == kHeapExhaustedStatus) {
    return Fail(
        Wrap(kTooComplex, Error("pandoc exceeded its memory limit of " + limits::DescribeBytes(limits::kPandocHeap))));
  }
  if (outcome->exit_code != 0) return Fail(ProgramFailed("pandoc", *outcome));
  return std::move(outcome->out);
}

}  // namespace korvane::extract
