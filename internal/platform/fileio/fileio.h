#ifndef KORVANE_INTERNAL_PLATFORM_FILEIO_FILEIO_H_
#define KORVANE_INTERNAL_PLATFORM_FILEIO_FILEIO_H_

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "internal/platform/errors/errors.h"

// The files the program writes: one way to replace a file's content; one
// way to read a file within a bound; and the system errors of file
// operations worded "OP PATH: reason".
namespace korvane::fileio {

// The kind of a refused file operation (EACCES, EPERM); errors made by
// SystemError for those carry it as their cause.
extern const Error kPermissionDenied;
// The causes of CheckWritableDirectory's refusals: no directory of that
// name, or one that takes no new files from this process.
extern const Error kNoSuchDirectory;
extern const Error kNotWritable;

// The kind of a ReadBounded failure on a file of more bytes than the bound.
extern const Error kTooLarge;

// "op path: reason" for the system error number `errnum`, the reason in
// the system's words with a lower-case first letter.
Error SystemError(std::string_view op, std::string_view path, int errnum);

// The file that a write to `path` lands in: `path` itself, or the final
// target of the symbolic links it names (which need not exist yet). Fails
// when that file exists and is not a regular file (directory, device,
// FIFO, socket), or when the links cannot be followed.
StatusOr<std::string> WriteTarget(const std::string& path);

// The directory that holds the file at `path`, as the path names it: its
// parent, or "." when the path has no directory part.
std::string DirectoryOf(const std::string& path);

// Whether this process may make new files in `dir`, as ReplaceFile does
// there. Fails with kNoSuchDirectory when `dir` does not exist or is no
// directory, and with kNotWritable when its permissions or ACLs, an
// immutable flag or a read-only file system (which binds root too) refuse
// new files; the messages read "stat DIR: reason" or "access DIR: reason".
Status CheckWritableDirectory(const std::string& dir);

// Owns a file descriptor and closes it when it goes out of scope; -1 holds
// none. Close errors are lost there: a caller that must see them takes the
// descriptor with Release and closes it itself.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~Fd() { Reset(); }

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  // Closes the descriptor held, if any, and holds `fd` instead.
  void Reset(int fd = -1);
  // Gives up the descriptor without closing it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Opens /dev/null onto each of the standard descriptors (0 to 2) that is
// closed, so that the first file the program opens cannot become its
// standard output or error. Call it first in main, before anything is
// opened. Fails with the system's reason when /dev/null cannot be opened.
Status OpenClosedStandardDescriptors();

// Writes all of `bytes` to `fd`, again after a signal interrupted a write;
// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);

// A file by its identity: its device and inode, which all its names (hard
// links) share.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The identity of the existing file that `path` names, symbolic links
// followed; none when there is none or it cannot be looked at.
std::optional<FileId> IdOf(const std::string& path);

// A file that a replacement must never land on (the document being
// scanned, the running program), and the error that refuses it.
struct Untouchable {
  FileId id;
  Error refusal;
};

// The whole content of the regular file at `path` when it holds at most
// `max_bytes` bytes, counted as they are read: a sparse file or one that
// grows meanwhile fails like any larger file (an error that Is kTooLarge),
// having read at most one byte past the bound. Opening never waits (a FIFO
// is refused, not read). Other failures: "open PATH: reason", "PATH: not a
// regular file (kind)", "read PATH: reason".
StatusOr<std::string> ReadBounded(const std::string& path, std::uint64_t max_bytes);

// The whole content of the regular file at `path`, mapped read-only, when
// it holds at most `max_bytes` bytes; unmapped when the last owner lets go.
// The mapping shares the system's cache of the file, so that processes that
// map one file hold it once, and counts as none of their data (RLIMIT_DATA).
// A file that shrinks meanwhile kills a process that reads past its new
// end (SIGBUS): for a process that may die so, a bounded helper. Fails as
// ReadBounded does, and with "mmap PATH: reason".
StatusOr<std::shared_ptr<const std::string_view>> MapBounded(const std::string& path, std::uint64_t max_bytes);

// Replaces the content of the file at `path` by `bytes` so that readers
// see either the old or the new whole file: writes a temporary file with a
// short name beside the WriteTarget, flushes it to disk and renames it over
// the target. A symbolic link keeps pointing where it pointed, an existing
// file keeps its permission bits, and a new file gets `new_file_mode`
// under the umask. The target is resolved once: its directory is opened
// then, and just before the rename the file under the target's name there
// is compared with `untouchable`; one of them is refused with its own
// error, however the path came to lead there. On failure the target is
// untouched and the temporary file is gone. Other failures name their
// step: "creating temp file", "chmod temp file",
// "writing temp file", "closing temp file", "renaming temp file".
Status ReplaceFile(const std::string& path, std::string_view bytes, mode_t new_file_mode,
                   std::span<const Untouchable> untouchable = {});

}  // namespace korvane::fileio

#endif  // KORVANE_INTERNAL_PLATFORM_FILEIO_FILEIO_H_
