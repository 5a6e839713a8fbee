#include "internal/platform/dynlib/dynlib.h"

#include <dlfcn.h>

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
