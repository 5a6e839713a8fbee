#ifndef KORVANE_INTERNAL_ANALYSIS_ANALYZER_H_
#define KORVANE_INTERNAL_ANALYSIS_ANALYZER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "internal/scanner/registry.h"
#include "internal/scanner/scanner.h"

namespace korvane::analysis {

// The outcome of one analysis.
struct Result {
  // Findings of the scanners that succeeded, located and sorted by Offset
  // (order among equal offsets unspecified).
  std::vector<scanner::Finding> Findings;
  std::int64_t TotalScanners = 0;
  std::int64_t FailedScanners = 0;
  // The error of each failed scanner, by scanner ID.
  std::unordered_map<std::string, Error> ScannerErrors;
};

// Runs a fixed list of scanners concurrently over one text.
class Analyzer {
 public:
  explicit Analyzer(std::vector<scanner::ScannerPtr> scanners) : scanners_(std::move(scanners)) {}

  // One task per scanner; returns once every task has ended. Fails only
  // when the context is already cancelled on entry ("analysis cancelled:
  // ..."); a scanner that fails (or throws) is counted and logged and its
  // findings dropped. The findings' contexts, headings and section texts
  // share the bytes of `text`.
  StatusOr<Result> Run(const Context& ctx, scanner::SharedString text) const;

 private:
  std::vector<scanner::ScannerPtr> scanners_;
};

inline Analyzer NewAnalyzer(std::vector<scanner::ScannerPtr> scanners) { return Analyzer(std::move(scanners)); }

}  // namespace korvane::analysis

#endif  // KORVANE_INTERNAL_ANALYSIS_ANALYZER_H_
