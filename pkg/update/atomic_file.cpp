/*
 * Writes a file so that readers see either its old contents or all of the new ones. The bytes go
 * to a uniquely named temporary file beside the target, which is flushed, closed and then renamed
 * over the target. TempFile ties cleanup to scope, so every early return closes the descriptor and
 * deletes the temporary file. Only after a successful rename is its path cleared, so that the
 * destructor leaves the new file in place.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "pkg/update/checker.h"
#include "pkg/update/system.h"

namespace korvane::update {
namespace {

// Closes a descriptor and removes the temporary file unless it was renamed
// into place, on every way out of writeFileAtomic.
struct TempFile {
  // A negative value means no open descriptor, so the destructor skips close.
  int fd = -1;
  // Empty once the rename has succeeded; while it is set, the destructor unlinks this path.
  std::string path;
  ~TempFile() {
    if (fd >= 0) close(fd);
    if (!path.empty()) unlink(path.c_str());
  }
};

}  // namespace

Status writeFileAtomic(const std::string& path, std::string_view bytes, mode_t perm) {
  std::filesystem::path target(path);
  // A bare file name has an empty parent, and "." then keeps the temporary file in the current
  // directory, on the same file system as the target so that rename can replace it.
  std::string dir = target.parent_path().empty() ? "." : target.parent_path().string();
  std::string prefix = JoinPath(dir, target.filename().string() + ".tmp-");

  TempFile temp;
  std::random_device seed;
  std::mt19937 random(seed());
  int err = 0;
  // O_EXCL makes open fail with EEXIST when the name is taken, so only that error tries another
  // random suffix; any other error stops at once with errno kept in err.
  for (int attempt = 0; attempt < 10000; ++attempt) {
    std::string candidate = prefix + std::to_string(random());
    temp.fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (temp.fd >= 0) {
      temp.path = candidate;
      break;
    }
    err = errno;
    if (err != EEXIST) break;
  }
  if (temp.fd < 0) return Fail(Wrap("creating temp file", SystemError("createtemp", prefix + "*", err)));

  // The file was created as 0600, and the requested mode is set on the descriptor before any bytes
  // are written.
  if (fchmod(temp.fd, perm) != 0) return Fail(Wrap("chmod temp file", SystemError("chmod", temp.path, errno)));
  for (size_t done = 0; done < bytes.size();) {
    // write may store fewer bytes than asked, so the loop advances by n until every byte is
    // written, and EINTR retries the same call.
    ssize_t n = write(temp.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(Wrap("writing temp file", SystemError("write", temp.path, errno)));
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so a crash leaves the old file or the new one.
  if (fsync(temp.fd) != 0) return Fail(Wrap("writing temp file", SystemError("sync", temp.path, errno)));
  // temp.fd is cleared before close so the destructor never closes this descriptor a second time,
  // whatever close returns.
  int fd = temp.fd;
  temp.fd = -1;
  if (close(fd) != 0) return Fail(Wrap("closing temp file", SystemError("close", temp.path, errno)));
  if (rename(temp.path.c_str(), path.c_str()) != 0) {
    return Fail(Wrap("renaming temp file", SystemError("rename", temp.path + " " + path, errno)));
  }
  // The path now names the target itself, so it is cleared to keep the destructor from unlinking
  // it.
  temp.path.clear();
  return {};
}

}  // namespace korvane::update
