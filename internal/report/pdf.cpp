#include "internal/report/pdf.h"

#include "internal/platform/fileio/fileio.h"
#include "internal/platform/process/process.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::report {
namespace {

// Run by the system's Python, where Debian installs WeasyPrint; -I keeps
// PYTHON* variables and user site packages out. Failures end as one line
// on standard error.
constexpr std::string_view kWeasyprintDriver = R"(import sys
try:
    from weasyprint import HTML, default_url_fetcher
except ImportError as e:
    sys.stderr.write("not installed (%s)\n" % e)
    sys.exit(1)
try:
    def fetch(url, *args, **kwargs):
        if url.startswith("data:"):
            return default_url_fetcher(url, *args, **kwargs)
        raise ValueError("refusing to fetch " + url)
    html = sys.stdin.buffer.read().decode("utf-8", errors="replace")
    sys.stdout.buffer.write(HTML(string=html, url_fetcher=fetch).write_pdf())
except Exception as e:
    sys.stderr.write("%s: %s\n" % (type(e).__name__, e))
    sys.exit(1)
)";

// Large reports take WeasyPrint a few seconds per hundred findings.
constexpr std::chrono::minutes kConversionTimeLimit{5};

Result<std::string> Convert(std::string_view html, const PDFWriter& writer) {
  Result<process::Outcome> outcome = process::Run(writer.argv, html, writer.timeout);
  if (!outcome) return Fail(Wrap(writer.name, outcome.error()));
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
      .argv = {"/usr/bin/python3", "-I", "-c", std::string(kWeasyprintDriver)},
      .timeout = kConversionTimeLimit,
  };
  return writer;
}

std::string_view WeasyprintDriver() { return kWeasyprintDriver; }

Status GeneratePDF(std::string_view html, const std::string& output_path, const PDFWriter& writer) {
  Result<std::string> pdf = Convert(html, writer);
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
