#include "internal/document/pdf/poppler_module.h"

namespace korvane::extract {

// KORVANE_POPPLER_MODULE_PATH leads from the program's directory to the
// module, as the install rules place them.
StatusOr<dynlib::Library> OpenPopplerLibrary() {
  return dynlib::Library::OpenBesideProgram(KORVANE_POPPLER_MODULE_PATH);
}

}  // namespace korvane::extract
