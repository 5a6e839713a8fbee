#ifndef KORVANE_INTERNAL_PLATFORM_DIGEST_DIGEST_H_
#define KORVANE_INTERNAL_PLATFORM_DIGEST_DIGEST_H_

#include <string>
#include <string_view>

#include "internal/platform/errors/errors.h"

// Message digests by libcrypto, which is opened on first use: only an
// update checks a digest.
namespace korvane::digest {

// The SHA-256 digest of `bytes` in lower-case hex.
StatusOr<std::string> Sha256Hex(std::string_view bytes);

// As Sha256Hex, with libcrypto opened by `soname`.
StatusOr<std::string> Sha256Hex(std::string_view bytes, const std::string& soname);

}  // namespace korvane::digest

#endif  // KORVANE_INTERNAL_PLATFORM_DIGEST_DIGEST_H_
