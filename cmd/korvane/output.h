#ifndef KORVANE_CMD_KORVANE_OUTPUT_H_
#define KORVANE_CMD_KORVANE_OUTPUT_H_

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/korvane/logging.h"
#include "internal/analysis/analyzer.h"
#include "internal/locale/locale.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/report/report.h"
#include "internal/scanner/scanner.h"

// What a scan prints on the terminal: banner, findings, summary, and the
// report spinner. Colour is the terminal layer's decision.
namespace korvane::cli {

// From now on an allocation that fails anywhere ends the program with the
// messages' out-of-memory error line, the clean-up and exit code 1.
void EndOnOutOfMemory(const locale::Messages& messages);

// The title header and an empty line.
void PrintBanner(const locale::Messages& messages);

// Sorts the result's findings in place, stably, by confidence (low first)
// and prints one block per finding; `verbose` adds each finding's section
// text. The summary and the report then see the same order.
void PrintFindings(analysis::Result& result, bool verbose, const locale::Messages& messages);

// The summary box: total, counts by confidence and, when scanners failed,
// a warning line.
void PrintSummary(const analysis::Result& result, const locale::Messages& messages);

// Writes the PDF report, with the scan's `warnings` beside its summary,
// under a spinner, holding log records on `handler` meanwhile; never over
// an `untouchable` file (report::Generate). A failure reads
// "<ErrWrapGeneratingReport>: <cause>".
Status GenerateReport(DeferredHandler& handler, std::span<const scanner::Finding> findings,
                      const report::Warnings& warnings, std::string_view document_path, const std::string& report_path,
                      const locale::Messages& messages, std::span<const fileio::Untouchable> untouchable = {});

// How many blocks FormatBlocks holds at most for each of its threads: made,
// and not yet printed.
inline constexpr std::size_t kBlocksHeldPerThread = 128;

// Makes blocks 0 to n-1 with `block` on `workers` threads (the calling one
// among them; fewer when no more can start) and hands each to `print` in
// order, as soon as it and all before it are made, on one thread at a time.
// An exception of `block` or `print` stops both and reaches the caller once
// every thread has stopped; blocks before it may have been printed.
void FormatBlocks(std::size_t n, const std::function<std::string(std::size_t)>& block, std::size_t workers,
                  const std::function<void(std::string_view)>& print);

// Page markers and runs of white space become one blank each; the ends are
// trimmed.
std::string CleanContext(std::string_view text);

// The context with the first occurrence of `match` in bold; unchanged when
// the match does not occur.
std::string HighlightMatch(std::string_view context, std::string_view match);

// The first `limit` characters (code points, a bad byte counting as one)
// followed by "..." when the text is longer; the text itself otherwise.
std::string Truncate(std::string_view text, std::size_t limit);

}  // namespace korvane::cli

#endif  // KORVANE_CMD_KORVANE_OUTPUT_H_
