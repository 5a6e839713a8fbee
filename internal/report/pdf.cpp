#include "internal/report/pdf.h"

#include "generated/internal/report/assets.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/process/process.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::report {
namespace {

// The driver's status when WeasyPrint ran out of memory.
constexpr int kOutOfMemoryStatus = 3;
constexpr char kTooLarge[] = "report too large to convert";

StatusOr<std::string> Convert(std::string_view html, const PDFWriter& writer) {
  StatusOr<process::Outcome> outcome =
      process::Run(writer.argv, html, {.time = writer.timeout, .address_space = writer.address_space});
  if (!outcome) {
    const Error err = Wrap(writer.name, outcome.error());
    return Fail(Is(err, process::kTimedOut) ? Wrap(kTooLarge, err) : err);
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

Status GeneratePDF(std::string_view html, const std::string& output_path, const PDFWriter& writer) {
  StatusOr<std::string> pdf = Convert(html, writer);
  if (!pdf) return Fail(Wrap("converting HTML to PDF", pdf.error()));
  if (Status saved = fileio::ReplaceFile(output_path, *pdf, 0666); !saved) {
    return Fail(Wrap("saving PDF", saved.error()));
  }
  return {};
}

Status GeneratePDF(std::string_view html, const std::string& output_path) {
  return GeneratePDF(html, output_path, Weasyprint());
}

}  // namespace korvane::report
