#ifndef KORVANE_PKG_UPDATE_REPLACE_H_
#define KORVANE_PKG_UPDATE_REPLACE_H_

#include <string>
#include <string_view>

#include "internal/platform/errors/errors.h"

namespace korvane::update {

// Puts `image` in place of the executable file at `target`: writes it to
// ".NAME.new" beside the target, moves the target to ".NAME.old", moves the
// new file to the target's name (moving the old one back when that fails)
// and then removes ".NAME.old". A failure before the target is moved leaves
// it untouched. Refused file operations carry kPermissionDenied.
Status ReplaceExecutable(std::string_view image, const std::string& target);

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_REPLACE_H_
