#include <exception>

#include "cmd/korvane/cli.h"
#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/term/printers.h"

int main(int argc, char** argv) {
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
