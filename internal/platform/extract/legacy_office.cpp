#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "internal/platform/extract/backends.h"
#include "internal/platform/extract/programs.h"

namespace korvane::extract {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kLibreOfficeTimeLimit{180};

std::optional<std::string> FindLibreOffice() {
  for (const char* name : {"soffice", "libreoffice"})
    if (auto found = FindProgram(name)) return found;
  return std::nullopt;
}

// A fresh directory under the system's temporary directory, removed with
// everything in it when this goes out of scope.
class TempDir {
 public:
  static Result<TempDir> Make() {
    std::string pattern = (fs::temp_directory_path() / "korvane-office-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return Fail("cannot create a temporary directory");
    return TempDir(pattern);
  }
  TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempDir& operator=(TempDir&&) = delete;
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  explicit TempDir(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace

Result<Extracted> ExtractLegacyOffice(const std::string& path, const std::string& format_name,
                                      const BackendOptions& options) {
  auto soffice = FindLibreOffice();
  if (!soffice) {
    return Fail(format_name + " files can only be read with LibreOffice, which is not installed");
  }
  auto dir = TempDir::Make();
  if (!dir) return Fail(dir.error());
  // Its own profile, so that a LibreOffice the user has open is not
  // disturbed; an absolute input path can never be taken for an option.
  std::string source = fs::absolute(path).string();
  auto converted = RunProgram({*soffice, "-env:UserInstallation=file://" + dir->path() + "/profile", "--headless",
                               "--norestore", "--convert-to", "pdf", "--outdir", dir->path(), source},
                              kLibreOfficeTimeLimit);
  if (!converted) return Fail(converted.error());
  std::string pdf = (fs::path(dir->path()) / fs::path(source).stem()).string() + ".pdf";
  if (!fs::exists(pdf)) return Fail("LibreOffice could not convert the " + format_name + " file");
  return ExtractPdf(pdf, options);
}

}  // namespace korvane::extract
