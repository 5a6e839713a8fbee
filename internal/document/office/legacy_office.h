#ifndef KORVANE_INTERNAL_DOCUMENT_OFFICE_LEGACY_OFFICE_H_
#define KORVANE_INTERNAL_DOCUMENT_OFFICE_LEGACY_OFFICE_H_

#include <string>

#include "internal/platform/errors/errors.h"
#include "internal/platform/interrupt/interrupt.h"

namespace korvane::extract {

// A legacy Office file converted to PDF: the PDF lies in a temporary
// directory of its own, removed with this.
struct ConvertedPdf {
  interrupt::TempDir dir;
  std::string path;
};

// Converts a .doc, .xls or .ppt file to PDF with LibreOffice, which alone
// reads these formats; `format_name` names the format in the errors.
// Errors name the cause, not the file.
StatusOr<ConvertedPdf> ConvertToPdf(const std::string& path, const std::string& format_name);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OFFICE_LEGACY_OFFICE_H_
