#ifndef KORVANE_INTERNAL_ANALYSIS_COMPILE_AHEAD_H_
#define KORVANE_INTERNAL_ANALYSIS_COMPILE_AHEAD_H_

#include <thread>
#include <vector>

#include "internal/scanner/registry.h"

namespace korvane::analysis {

// Compiles the patterns of the scanners an analysis will run
// (Scanner::CompilePatterns), one scanner after another, on a thread of its
// own, so that it is done while the document is still being read. A
// scanner that needs a pattern first compiles it itself, or waits for the
// thread's compilation of it: each compiles once. A pattern that does not
// compile stops the program where its use would have (regex::CompileAhead).
class CompileAhead {
 public:
  // Nothing is compiled ahead when no thread can start.
  explicit CompileAhead(std::vector<scanner::ScannerPtr> scanners);
  // Stops after the scanner at hand (a run that ends early needs no more)
  // and waits for the thread.
  ~CompileAhead() = default;
  CompileAhead(const CompileAhead&) = delete;
  CompileAhead& operator=(const CompileAhead&) = delete;

 private:
  std::jthread thread_;
};

}  // namespace korvane::analysis

#endif  // KORVANE_INTERNAL_ANALYSIS_COMPILE_AHEAD_H_
