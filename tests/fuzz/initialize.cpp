// The start-up of every fuzz target, linked into each: libFuzzer calls it
// once, before the first input.
#include "tests/fuzz/invariants.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korvane::fuzz::SilenceLogs();
  return 0;
}
