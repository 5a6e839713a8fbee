#include "internal/platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "internal/platform/fileio/fileio.h"

namespace korvane::dynlib {
namespace {

// dlerror()'s reason for the last failure, read once as the API asks.
std::string LastReason() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

StatusOr<Library> Library::Open(const std::string& soname) {
  void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return Fail("cannot load " + soname + ": " + LastReason());
  return Library(soname, handle);
}

StatusOr<Library> Library::OpenImage(const std::string& name, std::string_view image) {
  const int fd = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (fd < 0) return Fail("cannot load " + name + ": memfd_create: " + std::strerror(errno));
  if (const int err = fileio::WriteAll(fd, image); err != 0) {
    close(fd);
    return Fail("cannot load " + name + ": writing its image: " + std::strerror(err));
  }
  void* handle = dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    close(fd);
    return Fail("cannot load " + name + ": " + LastReason());
  }
  // The memory file stays open with the library: the loader knows it by
  // the path with its descriptor number, and would take a later image
  // opened under a reused number for this one.
  return Library(name, handle);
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
