/*
 * Implements the operating-system helpers on POSIX calls, with errors worded by SystemError.
 */
#include "pkg/update/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace korvane::update {

// Creates parents before children by recursing first. For example, "/a/b/c" with only "/a" present
// makes "/a/b" and then "/a/b/c". An existing path that is not a directory fails with ENOTDIR.
Status MkdirAll(const std::string& path, mode_t mode) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return Fail(SystemError("mkdir", path, ENOTDIR));
  }
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The recursion ends at an empty parent or at "/", whose parent is itself.
  if (!parent.empty() && parent != path) {
    if (auto made = MkdirAll(parent.string(), mode); !made) return made;
  }
  if (mkdir(path.c_str(), mode) != 0) {
    // errno is saved because the following stat can overwrite it.
    int err = errno;
    // Someone else may have made it meanwhile.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return Fail(SystemError("mkdir", path, err));
  }
  return {};
}

StatusOr<std::string> UserConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    // A relative value is an error; it does not fall back to $HOME.
    if (xdg[0] != '/') return Fail("path in $XDG_CONFIG_HOME is relative");
    return std::string(xdg);
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return Fail("neither $XDG_CONFIG_HOME nor $HOME are defined");
  return std::string(home) + "/.config";
}

StatusOr<std::string> ExecutablePath() {
  std::error_code ec;
  // Reads the Linux /proc/self/exe link.
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return Fail(SystemError("readlink", "/proc/self/exe", ec.value()));
  return path.string();
}

std::string JoinPath(std::string_view a, std::string_view b) {
  // With std::filesystem's operator/, an absolute `b` replaces `a`; the result is then cleaned
  // lexically, without looking at the disk.
  return (std::filesystem::path(a) / std::filesystem::path(b)).lexically_normal().string();
}

}  // namespace korvane::update
