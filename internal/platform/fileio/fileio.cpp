#include "internal/platform/fileio/fileio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>

#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/limits/limits.h"

namespace korvane::fileio {
namespace {

namespace fs = std::filesystem;

// The system's own limit on links in one path lookup.
constexpr int kMaxLinks = 40;
// Names tried before giving up when every one is taken.
constexpr int kMaxTempAttempts = 100;
constexpr std::string_view kTempPrefix = ".tmp-";

struct Target {
  std::string path;
  std::optional<mode_t> mode;  // of the existing file; none for a new one
};

std::string_view KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "directory";
  if (S_ISCHR(mode)) return "character device";
  if (S_ISBLK(mode)) return "block device";
  if (S_ISFIFO(mode)) return "named pipe";
  if (S_ISSOCK(mode)) return "socket";
  return "special file";
}

// Follows symbolic links one at a time with lstat, so that nothing but a
// regular file is ever opened, and a link whose target does not exist yet
// still names where the new file goes.
StatusOr<Target> Resolve(const std::string& path) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return Target{current, std::nullopt};
      return Fail(SystemError("lstat", current, errno));
    }
    if (S_ISREG(st.st_mode)) return Target{current, st.st_mode};
    if (!S_ISLNK(st.st_mode)) {
      return Fail(current + ": not a regular file (" + std::string(KindOf(st.st_mode)) + ")");
    }
    if (links == kMaxLinks) return Fail(SystemError("open", path, ELOOP));
    std::error_code ec;
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) return Fail(SystemError("readlink", current, ec.value()));
    current = next.is_absolute() ? next.string() : (fs::path(current).parent_path() / next).string();
  }
}

std::uint32_t RandomNumber() {
  std::uint32_t value = 0;
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) == sizeof value) return value;
  // Uniqueness does not depend on it: creation is exclusive and retried.
  return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint32_t>(getpid());
}

// ".tmp-" and eight hexadecimal digits: short, so that a target whose name
// is near the length limit still gets a temporary file beside it.
std::string TempName() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name(kTempPrefix);
  for (std::uint32_t value = RandomNumber(), i = 0; i < 8; ++i, value >>= 4) name += kHex[value & 0xf];
  return name;
}

Error CreateFailed(const std::string& dir, int err) {
  return Wrap("creating temp file",
              SystemError("createtemp", (fs::path(dir) / (std::string(kTempPrefix) + "*")).string(), err));
}

// The temporary file in the directory `dir` (opened once, so that every
// step works in the same directory whatever its path comes to name),
// closed and removed on every way out unless it was renamed into place.
// `shown` names the directory in errors and for the interrupt clean-up.
class TempFile {
 public:
  TempFile(const Fd& dir, std::string shown) : dir_(dir), shown_(std::move(shown)) {}
  ~TempFile() {
    fd_.Reset();
    if (name_.empty()) return;
    interrupt::Guard guard;
    unlinkat(dir_.get(), name_.c_str(), 0);
    guard.RemovePath(path());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  Status Create(mode_t mode) {
    int err = 0;
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
      const std::string candidate = TempName();
      // Made and recorded at once, so that an interrupt removes it.
      interrupt::Guard guard;
      fd_.Reset(openat(dir_.get(), candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (fd_.is_open()) {
        name_ = candidate;
        guard.AddPath(path());
        return {};
      }
      err = errno;
      if (err != EEXIST) break;
    }
    return Fail(CreateFailed(shown_, err));
  }

  Status Write(std::string_view bytes) {
    if (const int err = WriteAll(fd_.get(), bytes); err != 0) {
      return Fail(Wrap("writing temp file", SystemError("write", path(), err)));
    }
    // On disk before it takes the target's name: a crash leaves the old
    // file or the new one, never an empty one.
    if (fsync(fd_.get()) != 0) return Fail(Wrap("writing temp file", SystemError("sync", path(), errno)));
    return {};
  }

  Status Close() {
    if (close(fd_.Release()) != 0) return Fail(Wrap("closing temp file", SystemError("close", path(), errno)));
    return {};
  }

  // Renames it to `name` in its directory, unless the file of that name is
  // one of `untouchable`. An interrupt finds either the temporary file,
  // which it removes, or the whole new file in place.
  Status RenameTo(const std::string& name, std::span<const Untouchable> untouchable) {
    struct stat st {};
    if (fstatat(dir_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      for (const Untouchable& u : untouchable) {
        if (FileId{st.st_dev, st.st_ino} == u.id) return Fail(u.refusal);
      }
    }
    interrupt::Guard guard;
    if (renameat(dir_.get(), name_.c_str(), dir_.get(), name.c_str()) != 0) {
      const std::string target = (fs::path(shown_) / name).string();
      return Fail(Wrap("renaming temp file", SystemError("rename", path() + " " + target, errno)));
    }
    guard.RemovePath(path());
    name_.clear();
    return {};
  }

  int fd() const { return fd_.get(); }
  std::string path() const { return (fs::path(shown_) / name_).string(); }

 private:
  const Fd& dir_;
  std::string shown_;
  Fd fd_;
  std::string name_;
};

}  // namespace

const Error kPermissionDenied = Error::Sentinel("permission denied");
const Error kTooLarge = Error::Sentinel("file too large");
const Error kNoSuchDirectory = Error::Sentinel("no such directory");
const Error kNotWritable = Error::Sentinel("directory not writable");

Error SystemError(std::string_view op, std::string_view path, int errnum) {
  const char* desc = strerrordesc_np(errnum);
  std::string reason = desc != nullptr ? desc : "errno " + std::to_string(errnum);
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  std::string message = std::string(op) + " " + std::string(path) + ": " + reason;
  if (errnum == EACCES || errnum == EPERM) return Error(std::move(message), kPermissionDenied);
  return Error(std::move(message));
}

StatusOr<std::string> WriteTarget(const std::string& path) {
  auto target = Resolve(path);
  if (!target) return Fail(target.error());
  return std::move(target->path);
}

std::optional<FileId> IdOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

namespace {

// A regular file opened for reading without waiting, and its size.
struct OpenedFile {
  Fd fd;
  std::uint64_t size = 0;
};

StatusOr<OpenedFile> OpenRegular(const std::string& path) {
  Fd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.is_open()) return Fail(SystemError("open", path, errno));
  struct stat st {};
  if (fstat(file.get(), &st) != 0) return Fail(SystemError("stat", path, errno));
  if (!S_ISREG(st.st_mode)) return Fail(path + ": not a regular file (" + std::string(KindOf(st.st_mode)) + ")");
  return OpenedFile{std::move(file), static_cast<std::uint64_t>(st.st_size)};
}

Error TooLarge(const std::string& path, std::uint64_t max_bytes) {
  return Error(path + ": more than " + limits::DescribeBytes(max_bytes), kTooLarge);
}

}  // namespace

StatusOr<std::string> ReadBounded(const std::string& path, std::uint64_t max_bytes) {
  auto opened = OpenRegular(path);
  if (!opened) return Fail(opened.error());
  const Fd& file = opened->fd;
  const Error too_large = TooLarge(path, max_bytes);
  const std::uint64_t size = opened->size;
  if (size > max_bytes) return Fail(too_large);
  std::string bytes;
  // Room for the whole file at once: a growing buffer would copy it again
  // and again.
  bytes.reserve(size);
  char chunk[1 << 16];
  for (;;) {
    const std::uint64_t wanted = std::min<std::uint64_t>(sizeof chunk, max_bytes + 1 - bytes.size());
    const ssize_t n = read(file.get(), chunk, wanted);
    if (n == 0) return bytes;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(SystemError("read", path, errno));
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > max_bytes) return Fail(too_large);
  }
}

StatusOr<std::shared_ptr<const std::string_view>> MapBounded(const std::string& path, std::uint64_t max_bytes) {
  auto opened = OpenRegular(path);
  if (!opened) return Fail(opened.error());
  const std::uint64_t size = opened->size;
  if (size > max_bytes) return Fail(TooLarge(path, max_bytes));
  if (size == 0) return std::make_shared<const std::string_view>();  // no mapping of nothing
  void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, opened->fd.get(), 0);
  if (at == MAP_FAILED) return Fail(SystemError("mmap", path, errno));
  return std::shared_ptr<const std::string_view>(new std::string_view(static_cast<const char*>(at), size),
                                                 [](const std::string_view* mapped) {
                                                   munmap(const_cast<char*>(mapped->data()), mapped->size());
                                                   delete mapped;
                                                 });
}

std::string DirectoryOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

Status CheckWritableDirectory(const std::string& dir) {
  const auto refused = [&dir](std::string_view op, int errnum) {
    std::string message = SystemError(op, dir, errnum).message();
    if (errnum == ENOENT || errnum == ENOTDIR) return Error(std::move(message), kNoSuchDirectory);
    if (errnum == EACCES || errnum == EPERM || errnum == EROFS) return Error(std::move(message), kNotWritable);
    return Error(std::move(message));
  };
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) return Fail(refused("stat", errno));
  if (!S_ISDIR(st.st_mode)) return Fail(refused("stat", ENOTDIR));
  // The effective IDs decide, as they do when the file is made; root passes
  // the permission bits but not a read-only mount.
  if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return Fail(refused("access", errno));
  return {};
}

void Fd::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

Status OpenClosedStandardDescriptors() {
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number, which is `fd` itself: those below are open.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0) return Fail(SystemError("open", "/dev/null", errno));
    if (opened != fd) {
      const int moved = dup2(opened, fd);
      close(opened);
      if (moved < 0) return Fail(SystemError("dup2", "/dev/null", errno));
    }
  }
  return {};
}

int WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

Status ReplaceFile(const std::string& path, std::string_view bytes, mode_t new_file_mode,
                   std::span<const Untouchable> untouchable) {
  auto target = Resolve(path);
  if (!target) return Fail(target.error());
  const std::string dir_path = DirectoryOf(target->path);
  const Fd dir(open(dir_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.is_open()) return Fail(CreateFailed(dir_path, errno));
  TempFile temp(dir, dir_path);
  // An existing file's bits are set after creation, since the umask
  // would otherwise take some of them away.
  if (Status made = temp.Create(target->mode ? 0600 : new_file_mode); !made) return made;
  if (target->mode && fchmod(temp.fd(), *target->mode & 0777) != 0) {
    return Fail(Wrap("chmod temp file", SystemError("chmod", temp.path(), errno)));
  }
  if (Status written = temp.Write(bytes); !written) return written;
  if (Status closed = temp.Close(); !closed) return closed;
  return temp.RenameTo(fs::path(target->path).filename().string(), untouchable);
}

}  // namespace korvane::fileio
