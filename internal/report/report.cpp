#include "internal/report/report.h"

#include "internal/platform/slog/slog.h"
#include "internal/report/data.h"
#include "internal/report/html.h"
#include "internal/report/pdf.h"

namespace korvane::report {

Status Generate(std::span<const scanner::Finding> findings, std::string_view documentPath,
                const std::string& outputPath, const locale::Messages& messages) {
  if (findings.empty()) return Fail(messages.ReportNoFindings);

  slog::Debug("building report data", {{"findings", findings.size()}});
  const reportData data = buildReportData(findings, documentPath, messages);

  slog::Debug("rendering HTML template");
  Result<std::string> html = renderHTML(data);
  if (!html) return Fail(Wrap("rendering report HTML", html.error()));

  slog::Debug("converting HTML to PDF", {{"output", outputPath}});
  if (Status pdf = generatePDF(*html, outputPath); !pdf) {
    return Fail(Wrap("generating PDF", pdf.error()));
  }
  return {};
}

}  // namespace korvane::report
