/*
 * Opens the poppler module from the generated image the program carries, under the name
 * korvane-poppler.so.
 */
#include "generated/internal/document/pdf/poppler_module_image.h"
#include "internal/document/pdf/poppler_module.h"

namespace korvane::extract {

StatusOr<dynlib::Library> OpenPopplerLibrary() {
  return dynlib::Library::OpenImage("korvane-poppler.so", poppler_module::kImageView());
}

}  // namespace korvane::extract
