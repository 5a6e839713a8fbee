#include "internal/platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "internal/platform/fileio/fileio.h"
#include "internal/platform/interrupt/interrupt.h"

namespace korvane::dynlib {
namespace {

// A memory file sealed against ever being executed as a program (Linux
// 6.3). The loader only maps it, which needs no execute bit, and it is the
// one kind that vm.memfd_noexec=2 allows: that refuses MFD_EXEC, and before
// Linux 6.6 also a memory file created without a flag. Older headers lack
// the flag.
#ifdef MFD_NOEXEC_SEAL
constexpr unsigned int kNoExecSeal = MFD_NOEXEC_SEAL;
#else
constexpr unsigned int kNoExecSeal = 0x0008U;
#endif

// dlerror()'s reason for the last failure, read once as the API asks.
std::string LastReason() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "unknown reason";
}

// dlopen as Library::Open says; null on failure, with the reason in
// `reason`.
void* OpenPath(const std::string& path, std::string& reason) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) reason = LastReason();
  return handle;
}

// `image` opened from a memory file named `name`.
StatusOr<void*> OpenFromMemoryFile(const std::string& name, std::string_view image) {
  fileio::Fd fd(memfd_create(name.c_str(), MFD_CLOEXEC | kNoExecSeal));
  // A kernel before 6.3 knows no such flag, and no other kind either.
  if (!fd.is_open() && errno == EINVAL) fd.Reset(memfd_create(name.c_str(), MFD_CLOEXEC));
  if (!fd.is_open()) return Fail(std::string("memfd_create: ") + std::strerror(errno));
  if (const int err = fileio::WriteAll(fd.get(), image); err != 0) {
    return Fail(std::string("writing its image: ") + std::strerror(err));
  }
  std::string reason;
  void* handle = OpenPath("/proc/self/fd/" + std::to_string(fd.get()), reason);
  if (handle == nullptr) return Fail(reason);
  // The memory file stays open with the library: the loader knows it by
  // the path with its descriptor number, and would take a later image
  // opened under a reused number for this one.
  fd.Release();
  return handle;
}

// `image` opened from a file `name` in a fresh directory of our own, which
// goes as soon as the library is open: its mapping keeps the code.
StatusOr<void*> OpenFromTempFile(const std::string& name, std::string_view image) {
  auto dir = interrupt::TempDir::Make("korvane-library-");
  if (!dir) return Fail(dir.error());
  const std::string path = dir->path() + "/" + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(fileio::SystemError("open", path, errno));
  int err = fileio::WriteAll(fd, image);
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) return Fail(fileio::SystemError("write", path, err));
  std::string reason;
  void* handle = OpenPath(path, reason);
  if (handle == nullptr) return Fail(reason);
  return handle;
}

}  // namespace

StatusOr<Library> Library::Open(const std::string& soname) {
  std::string reason;
  void* handle = OpenPath(soname, reason);
  if (handle == nullptr) return Fail("cannot load " + soname + ": " + reason);
  return Library(soname, handle);
}

StatusOr<Library> Library::OpenImage(const std::string& name, std::string_view image) {
  // A memory file may be refused (no memfd_create in a seccomp sandbox or
  // an old kernel), or mapping code from one (a security module); a file
  // on disk serves then.
  auto in_memory = OpenFromMemoryFile(name, image);
  if (in_memory) return Library(name, *in_memory);
  auto from_file = OpenFromTempFile(name, image);
  if (from_file) return Library(name, *from_file);
  return Fail("cannot load " + name + ": " + in_memory.error().message() +
              "; from a temporary file: " + from_file.error().message());
}

StatusOr<Library> Library::OpenBesideProgram(const std::string& relative_path) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return Fail("cannot load " + relative_path + ": " +
                fileio::SystemError("readlink", "/proc/self/exe", ec.value()).message());
  }
  const std::string path = (program.parent_path() / relative_path).lexically_normal().string();
  std::string reason;
  void* handle = OpenPath(path, reason);
  if (handle == nullptr) return Fail("cannot load " + path + ": " + reason);
  return Library(path, handle);
}

StatusOr<void*> Library::Address(const char* name) const {
  dlerror();
  void* address = dlsym(handle_, name);
  // A symbol may be null by right, so dlerror() says whether it failed.
  if (const char* reason = dlerror(); reason != nullptr) {
    return Fail("cannot find " + std::string(name) + " in " + soname_ + ": " + reason);
  }
  return address;
}

}  // namespace korvane::dynlib
