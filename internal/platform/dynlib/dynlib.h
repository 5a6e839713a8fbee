#ifndef KORVANE_INTERNAL_PLATFORM_DYNLIB_DYNLIB_H_
#define KORVANE_INTERNAL_PLATFORM_DYNLIB_DYNLIB_H_

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "internal/platform/errors/errors.h"

// Shared libraries that only some runs need (OCR, HTTP, hashing, ...) are
// opened when first used instead of at start-up: mapping and relocating
// them costs every run, even `--version`, most of its time.
namespace korvane::dynlib {

// A shared library opened by its SONAME. It stays loaded for the rest of
// the program, so the symbols taken from it stay valid.
class Library {
 public:
  // dlopen with every symbol bound now, so that a missing one shows here
  // rather than as a crash on first call; nothing is added to the global
  // symbol namespace.
  static StatusOr<Library> Open(const std::string& soname);
  // The same for a library that the program carries as `image`, so that it
  // always matches the program: written to a memory file named `name` and
  // opened from there. Where the system refuses that, the image goes to a
  // file `name` in a temporary directory of our own instead, removed once
  // the library is open. `name` stands for the SONAME in messages.
  static StatusOr<Library> OpenImage(const std::string& name, std::string_view image);
  // The library at `relative_path` from the directory of the running
  // program (/proc/self/exe), and nowhere else; messages give its full path.
  static StatusOr<Library> OpenBesideProgram(const std::string& relative_path);

  const std::string& soname() const { return soname_; }
  // The address of `name`, or an error naming it and the library.
  StatusOr<void*> Address(const char* name) const;

 private:
  Library(std::string soname, void* handle) : soname_(std::move(soname)), handle_(handle) {}

  std::string soname_;
  void* handle_;
};

// Fills a table of typed function pointers from one library and keeps the
// first failure, so that a loader reads as a list of bindings:
//
//   Binder bind(*library);
//   KORVANE_DYNLIB_BIND(bind, api.easy_init, curl_easy_init);
//   if (auto s = bind.status(); !s) return Fail(s.error());
class Binder {
 public:
  explicit Binder(const Library& library) : library_(library) {}

  template <typename Fn>
  void Bind(Fn& slot, const char* name) {
    if (error_) return;
    auto address = library_.Address(name);
    if (!address) {
      error_ = address.error();
      return;
    }
    slot = reinterpret_cast<Fn>(*address);
  }

  Status status() const {
    if (error_) return Fail(*error_);
    return {};
  }

 private:
  const Library& library_;
  std::optional<Error> error_;
};

// A table of the library `soname`, filled by `bind_all(binder, table)`; a
// library or symbol that is missing is an error below `failure`, which says
// what the library serves.
template <typename Api, typename BindAll>
StatusOr<Api> Load(const std::string& soname, std::string_view failure, BindAll bind_all) {
  auto library = Library::Open(soname);
  if (!library) return Fail(Wrap(failure, library.error()));
  Api api{};
  Binder bind(*library);
  bind_all(bind, api);
  if (auto bound = bind.status(); !bound) return Fail(Wrap(failure, bound.error()));
  return api;
}

}  // namespace korvane::dynlib

// Binds `slot` to the library's `symbol`; the slot must have the type of
// `&symbol` as the library's own header declares it, so that every call
// stays checked against that header.
#define KORVANE_DYNLIB_BIND(binder, slot, symbol)                                               \
  do {                                                                                          \
    static_assert(std::is_same_v<std::remove_reference_t<decltype(slot)>, decltype(&::symbol)>, \
                  #slot " does not have the type of " #symbol);                                 \
    (binder).Bind((slot), #symbol);                                                             \
  } while (false)

#endif  // KORVANE_INTERNAL_PLATFORM_DYNLIB_DYNLIB_H_
