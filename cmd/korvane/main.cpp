#include <malloc.h>

#include <exception>

#include "cmd/korvane/cli.h"
#include "internal/document/pdf/lsan_suppressions.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/process/process.h"
#include "internal/platform/term/printers.h"
#include "internal/platform/workers/cpus.h"

int main(int argc, char** argv) {
  // A helper of this program is this program started anew: it does the
  // helper's work, and nothing of the program's start-up.
  if (const auto helped = korvane::process::RunAsHelper(argc, argv)) return *helped;
  // Before anything is opened: a closed standard output would otherwise be
  // the first file the program opens, and take all its output.
  if (!korvane::fileio::OpenClosedStandardDescriptors()) return 1;
  // Workers of several kinds may run at once, each kind as many as there
  // are usable CPUs. glibc would give each thread its own heap, whose
  // half-used pages weigh more than the waits for a heap shared by a core's
  // threads.
  mallopt(M_ARENA_MAX, static_cast<int>(korvane::workers::UsableCPUs()));
  // First, while this is the only thread, so that every thread inherits the
  // blocked signals.
  if (korvane::Status s = korvane::interrupt::Install(); !s) {
    korvane::term::PrintError(s.error().message());
    return 1;
  }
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
