#ifndef KORVANE_INTERNAL_DOCUMENT_PDF_POPPLER_MODULE_H_
#define KORVANE_INTERNAL_DOCUMENT_PDF_POPPLER_MODULE_H_

#include "internal/platform/dynlib/dynlib.h"
#include "internal/platform/errors/errors.h"

namespace korvane::extract {

// Opens the poppler module (poppler/reader.h): the copy that the program
// carries or, when the build installs it as a file (KORVANE_EMBED_POPPLER
// off), that file. The build compiles one of the two definitions.
StatusOr<dynlib::Library> OpenPopplerLibrary();

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_PDF_POPPLER_MODULE_H_
