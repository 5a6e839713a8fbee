// The start-up of every fuzz target, linked into each: libFuzzer calls it
// once, before the first input.
#include <cstdlib>

#include "internal/platform/process/process.h"
#include "tests/fuzz/invariants.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A PDF's helper is this program started anew: it does the helper's work
  // and ends before libFuzzer starts.
  if (const auto helped = korvane::process::RunAsHelper(*argc, *argv)) std::exit(*helped);
  korvane::fuzz::SilenceLogs();
  return 0;
}
