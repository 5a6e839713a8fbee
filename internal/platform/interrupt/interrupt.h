#ifndef KORVANE_INTERNAL_PLATFORM_INTERRUPT_INTERRUPT_H_
#define KORVANE_INTERNAL_PLATFORM_INTERRUPT_INTERRUPT_H_

#include <sys/types.h>

#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "internal/platform/errors/errors.h"

// How the program ends when it is interrupted (SIGINT, SIGTERM, SIGHUP) or
// finds its standard output closed: the helper programs still running are
// killed with their whole process groups, the temporary files and
// directories of the run are removed, and the process then dies by the
// signal itself, so that a shell sees it ($? is 128 + the signal: 130 for
// Ctrl-C, 143 for SIGTERM) and a loop over many files stops. Nothing else
// runs on that way out: no further output and no report.
namespace korvane::interrupt {

// Blocks SIGINT, SIGTERM, SIGHUP and SIGPIPE in the calling thread and
// starts the thread that waits for the first three. Call it first in main,
// while no other thread exists, so that every thread inherits the mask. A
// signal that was ignored when the program started (nohup, a background
// job) stays ignored. SIGPIPE is only blocked: a write to a closed pipe
// then fails with EPIPE, and OutputClosed answers that for standard output.
// Fails, with the mask as it was, when that thread cannot start.
Status Install();

// Ends the program as SIGPIPE would, after the clean-up. For a write to
// standard output that failed because its reader is gone.
[[noreturn]] void OutputClosed();

// From now on an allocation that fails on any thread (operator new, which
// then throws nowhere) ends the program: `line` is written to standard
// output as it is (give the whole line, line feed included), the clean-up
// runs as for an interrupt, and the exit code is 1. A later call replaces
// the line; call it while no other thread may run out of memory.
void EndOnOutOfMemory(std::string line);

// Keeps the clean-up out while a helper program or a temporary path is made
// and recorded, or removed and forgotten, so that none slips past it. Once
// the clean-up has begun, making a Guard waits for the process to end.
// Hold one only briefly, and write no output under it.
class Guard {
 public:
  Guard();
  ~Guard();
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

  // A running child, by its pid; it leads a process group of its own, and
  // the clean-up kills that whole group.
  void AddGroup(pid_t group);
  void RemoveGroup(pid_t group);
  // A temporary file or directory; the clean-up removes it with all it
  // holds.
  void AddPath(const std::string& path);
  void RemovePath(const std::string& path);

 private:
  std::unique_lock<std::mutex> lock_;
};

// A new directory made from `pattern`, whose last six characters are
// "XXXXXX" (as for mkdtemp), and recorded for the clean-up; fails with the
// system's reason.
StatusOr<std::string> MakeTempDir(std::string pattern);
// Removes such a directory with all it holds, and forgets it.
std::error_code RemoveTempDir(const std::string& path);

// A fresh directory `prefix` + "XXXXXX" in the system's temporary directory
// (TMPDIR), made by MakeTempDir and removed with all it holds when this goes
// out of scope.
class TempDir {
 public:
  // Fails with "cannot create a temporary directory[ in DIR]: reason".
  static StatusOr<TempDir> Make(const std::string& prefix);
  TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempDir& operator=(TempDir&&) = delete;
  ~TempDir();

  const std::string& path() const { return path_; }

 private:
  explicit TempDir(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// For a child between fork and exec (async-signal-safe): gives it the
// signal mask the program started with.
void RestoreSignalMaskInChild();

}  // namespace korvane::interrupt

#endif  // KORVANE_INTERNAL_PLATFORM_INTERRUPT_INTERRUPT_H_
