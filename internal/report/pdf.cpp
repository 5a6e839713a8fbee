#include "internal/report/pdf.h"

#include "internal/platform/fileio/fileio.h"
#include "internal/platform/limits/limits.h"
#include "internal/platform/process/process.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::report {
namespace {

// Run by the system's Python, where Debian installs WeasyPrint; -I keeps
// PYTHON* variables and user site packages out. Failures end as one line
// on standard error; running out of memory ends at once with status 3
// (raising SystemExit could itself run out of memory); a C library that
// runs out of memory inside a call surfaces as SystemError. The cyclic garbage
// collector is off: each of its full passes walks every box of the growing
// layout again (a tenth of a large report's time, more the larger), and the
// short-lived child's memory is bounded by its limit anyway.
constexpr std::string_view kWeasyprintDriver = R"(import gc, os, sys
gc.disable()
try:
    from weasyprint import HTML, default_url_fetcher
except MemoryError:
    os._exit(3)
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
except (MemoryError, SystemError):
    os._exit(3)
except Exception as e:
    sys.stderr.write("%s: %s\n" % (type(e).__name__, e))
    sys.exit(1)
)";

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
      .argv = {"/usr/bin/python3", "-I", "-c", std::string(kWeasyprintDriver)},
      // Large reports take WeasyPrint a few seconds per hundred findings.
      .timeout = limits::kWeasyPrintTime,
      .address_space = limits::kWeasyPrintAddressSpace,
  };
  return writer;
}

std::string_view WeasyprintDriver() { return kWeasyprintDriver; }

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
