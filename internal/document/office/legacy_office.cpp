/*
 * Converts a legacy Office document to PDF by running a LibreOffice executable headless into a
 * fresh temporary directory, then checking that the expected PDF appeared there. The returned
 * ConvertedPdf holds that directory together with the PDF's path. Every failure becomes a Fail
 * that names a cause, not the document.
 */
#include "internal/document/office/legacy_office.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "internal/document/office/programs.h"
#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {
namespace {

namespace fs = std::filesystem;

// "soffice" is tried before "libreoffice"; the first name that FindProgram resolves is used.
std::optional<std::string> FindLibreOffice() {
  for (const char* name : {"soffice", "libreoffice"})
    if (auto found = process::FindProgram(name)) return found;
  return std::nullopt;
}

}  // namespace

StatusOr<ConvertedPdf> ConvertToPdf(const std::string& path, const std::string& format_name) {
  auto soffice = FindLibreOffice();
  if (!soffice) {
    return Fail(format_name + " files can only be read with LibreOffice, which is not installed");
  }
  // An absolute input path can never be taken for an option.
  std::error_code ec;
  const fs::path source = fs::absolute(path, ec);
  if (ec) return Fail("cannot resolve the document's path: " + ec.message());
  auto dir = interrupt::TempDir::Make("korvane-office-");
  if (!dir) return Fail(dir.error());
  // Its own profile, so that a LibreOffice the user has open is not
  // disturbed.
  auto converted = RunProgram({*soffice, "-env:UserInstallation=file://" + dir->path() + "/profile", "--headless",
                               "--norestore", "--convert-to", "pdf", "--outdir", dir->path(), source.string()},
                              {.time = limits::kLibreOfficeTime});
  if (!converted) return Fail(converted.error());
  // LibreOffice names its output after the input's stem, so "/a/report.doc" is expected as
  // "<dir>/report.pdf"; a zero exit status without that file still fails.
  const std::string pdf = (fs::path(dir->path()) / source.stem()).string() + ".pdf";
  if (!fs::is_regular_file(pdf, ec)) return Fail("LibreOffice could not convert the " + format_name + " file");
  return ConvertedPdf{.dir = std::move(*dir), .path = pdf};
}

}  // namespace korvane::extract
