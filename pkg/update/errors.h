#ifndef KORVANE_PKG_UPDATE_ERRORS_H_
#define KORVANE_PKG_UPDATE_ERRORS_H_

#include "internal/platform/errors/errors.h"

namespace korvane::update {

// The package's fixed error values; test for them with korvane::Is, which
// also finds them inside wrapped errors.
extern const Error ErrAlreadyUpToDate;
extern const Error ErrNoBinary;
extern const Error ErrChecksumMismatch;
extern const Error ErrNoWritePermission;
extern const Error ErrInvalidVersion;
extern const Error ErrMissingChecksum;
extern const Error ErrInsecureRedirect;
extern const Error ErrDownloadTooLarge;

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_ERRORS_H_
