#ifndef KORVANE_PKG_UPDATE_SYSTEM_H_
#define KORVANE_PKG_UPDATE_SYSTEM_H_

#include <sys/types.h>

#include <string>
#include <string_view>

#include "internal/platform/errors/errors.h"
#include "internal/platform/fileio/fileio.h"

// The operating-system services the update package needs, with failures
// worded "OP PATH: reason" ("open /x: permission denied").
namespace korvane::update {

// The project's wording of system errors and the kind of a refused file
// operation (EACCES, EPERM), which those errors carry as their cause.
using fileio::kPermissionDenied;
using fileio::SystemError;

// Creates `path` and its missing parents with `mode`; an existing
// directory is no error.
Status MkdirAll(const std::string& path, mode_t mode);

// The user configuration directory: $XDG_CONFIG_HOME, else $HOME/.config
// (an error when neither is set).
StatusOr<std::string> UserConfigDir();

// The path of the running executable.
StatusOr<std::string> ExecutablePath();

// `a` and `b` joined and cleaned as a path.
std::string JoinPath(std::string_view a, std::string_view b);

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_SYSTEM_H_
