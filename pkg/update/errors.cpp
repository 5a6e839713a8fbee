/*
 * Defines the package's fixed errors, each made once with Error::Sentinel, so callers can detect
 * them with korvane::Is even inside wrapped errors.
 */
#include "pkg/update/errors.h"

namespace korvane::update {

const Error ErrAlreadyUpToDate = Error::Sentinel("already up to date");
const Error ErrNoBinary = Error::Sentinel("no binary available for this platform");
const Error ErrChecksumMismatch = Error::Sentinel("checksum mismatch \u2014 download may be corrupted");
const Error ErrNoWritePermission = Error::Sentinel("no write permission to binary directory");
const Error ErrInvalidVersion = Error::Sentinel("invalid version format");
const Error ErrMissingChecksum = Error::Sentinel("release metadata is missing a SHA256 checksum");
// SendGet passes this value back unwrapped when the client refuses such a redirect.
const Error ErrInsecureRedirect = Error::Sentinel("insecure redirect refused (https \u2192 http downgrade)");
const Error ErrDownloadTooLarge = Error::Sentinel("download exceeds maximum allowed size");

}  // namespace korvane::update
