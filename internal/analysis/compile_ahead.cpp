/*
 * Starts a background thread that compiles each scanner's patterns in turn before they are needed,
 * checking for a stop request before each scanner.
 */
#include "internal/analysis/compile_ahead.h"

#include <system_error>

#include "internal/platform/regex/regex.h"

namespace korvane::analysis {

CompileAhead::CompileAhead(std::vector<scanner::ScannerPtr> scanners) {
  try {
    // The lambda owns the scanner pointers, which keeps them alive for as long as the thread runs.
    thread_ = std::jthread([scanners = std::move(scanners)](const std::stop_token& stop) {
      for (const scanner::ScannerPtr& s : scanners) {
        if (stop.stop_requested()) return;
        regex::CompileAhead([&] { s->CompilePatterns(); });
      }
    });
  } catch (const std::system_error&) {
    // The scanners compile their patterns themselves.
  }
}

}  // namespace korvane::analysis
