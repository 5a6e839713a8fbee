#include <malloc.h>

#include <exception>

#include "cmd/korvane/cli.h"
#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/term/printers.h"

namespace {

// Each worker thread's heap grows by what it needs at the time, page by
// page, each step a system call that every thread of the process pays
// for; a scan's threads made over a thousand of them. Untouched, the
// padding costs no memory.
constexpr int kHeapGrowthPad = 4 << 20;

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_TOP_PAD, kHeapGrowthPad);
  // First, while this is the only thread, so that every thread inherits the
  // blocked signals.
  korvane::interrupt::Install();
  // The last line of defence: whatever escapes ends as an error line.
  try {
    return korvane::cli::Main(argc, argv);
  } catch (const std::exception& e) {
    korvane::term::PrintError(e.what());
  } catch (...) {
    korvane::term::PrintError("unexpected failure");
  }
  return 1;
}
