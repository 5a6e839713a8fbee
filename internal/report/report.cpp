/*
 * Builds the report data, renders it to HTML and converts that HTML into the PDF at the output
 * path. Each step needs the previous one's result. A failure is wrapped with its step's name and
 * returned at once, so later steps never run.
 */
#include "internal/report/report.h"

#include "internal/platform/slog/slog.h"
#include "internal/report/html.h"
#include "internal/report/pdf.h"

namespace korvane::report {

Status Generate(std::span<const scanner::Finding> findings, const Warnings& warnings, std::string_view document_path,
                const std::string& output_path, const locale::Messages& messages,
                std::span<const fileio::Untouchable> untouchable) {
  // Checked before any work, so a scan with no findings writes no file.
  if (findings.empty()) return Fail(messages.ReportNoFindings);

  slog::Debug("building report data", {{"findings", findings.size()}});
  const ReportData data = BuildReportData(findings, warnings, document_path, messages);

  slog::Debug("rendering HTML template");
  StatusOr<std::string> html = RenderHTML(data);
  if (!html) return Fail(Wrap("rendering report HTML", html.error()));

  slog::Debug("converting HTML to PDF", {{"output", output_path}});
  if (Status pdf = GeneratePDF(*html, output_path, untouchable); !pdf) {
    return Fail(Wrap("generating PDF", pdf.error()));
  }
  return {};
}

}  // namespace korvane::report
