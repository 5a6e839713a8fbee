#include "internal/report/pdf.h"

#include <filesystem>

#include "generated/internal/report/assets.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/process/process.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::report {
namespace {

// The driver's status when WeasyPrint ran out of memory.
constexpr int kOutOfMemoryStatus = 3;
constexpr char kTooLarge[] = "report too large to convert";

// A temporary directory for the writer alone, removed with all it holds
// once the writer has ended, also when it was killed or interrupted:
// WeasyPrint leaves a directory for fonts in it for each process it ran.
// None when no directory can be made; the writer then finds its own.
class WriterTempDir {
 public:
  WriterTempDir() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    if (auto made = interrupt::MakeTempDir((base / "korvane-report-XXXXXX").string())) path_ = std::move(*made);
  }
  ~WriterTempDir() {
    if (!path_.empty()) interrupt::RemoveTempDir(path_);
  }
  WriterTempDir(const WriterTempDir&) = delete;
  WriterTempDir& operator=(const WriterTempDir&) = delete;

  // The writer's environment entries that point it there.
  std::vector<std::string> Environment() const {
    if (path_.empty()) return {};
    return {"TMPDIR=" + path_};
  }

 private:
  std::string path_;
};

StatusOr<std::string> Convert(std::string_view html, const PDFWriter& writer) {
  const WriterTempDir temp;
  StatusOr<process::Outcome> outcome =
      process::Run(writer.argv, html,
                   {.time = writer.timeout, .address_space = writer.address_space, .output = limits::kReportBytes},
                   temp.Environment());
  if (!outcome) {
    const Error err = Wrap(writer.name, outcome.error());
    const bool too_large = Is(err, process::kTimedOut) || Is(err, process::kOutputTooLarge);
    return Fail(too_large ? Wrap(kTooLarge, err) : err);
  }
  if (outcome->exit_code == kOutOfMemoryStatus && writer.address_space > 0) {
    return Fail(Wrap(kTooLarge, Error(writer.name + " exceeded its memory limit of " +
                                      limits::DescribeBytes(writer.address_space))));
  }
  const std::string_view err = unicode::TrimSpace(outcome->err);
  if (outcome->exit_code != 0 || outcome->out.empty()) {
    std::string message = writer.name + " exited with status " + std::to_string(outcome->exit_code);
    if (!err.empty()) message += ": " + std::string(err);
    return Fail(message);
  }
  return std::move(outcome->out);
}

}  // namespace

const PDFWriter& Weasyprint() {
  static const PDFWriter writer{
      .name = "weasyprint",
      .argv = {"/usr/bin/python3", "-I", "-c", std::string(WeasyprintDriver())},
      // Large reports take WeasyPrint a few seconds per hundred findings.
      .timeout = limits::kWeasyPrintTime,
      .address_space = limits::kWeasyPrintAddressSpace,
  };
  return writer;
}

std::string_view WeasyprintDriver() { return assets::kWeasyprintDriverView(); }

Status GeneratePDF(std::string_view html, const std::string& output_path, const PDFWriter& writer,
                   std::span<const fileio::Untouchable> untouchable) {
  StatusOr<std::string> pdf = Convert(html, writer);
  if (!pdf) return Fail(Wrap("converting HTML to PDF", pdf.error()));
  if (Status saved = fileio::ReplaceFile(output_path, *pdf, 0666, untouchable); !saved) {
    return Fail(Wrap("saving PDF", saved.error()));
  }
  return {};
}

Status GeneratePDF(std::string_view html, const std::string& output_path,
                   std::span<const fileio::Untouchable> untouchable) {
  return GeneratePDF(html, output_path, Weasyprint(), untouchable);
}

}  // namespace korvane::report
