#ifndef KORVANE_INTERNAL_REPORT_REPORT_H_
#define KORVANE_INTERNAL_REPORT_REPORT_H_

#include <span>
#include <string>
#include <string_view>

#include "internal/locale/locale.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/report/data.h"
#include "internal/scanner/scanner.h"

// The PDF report of a scan: summary with the scan's warnings, overview
// table and one card per finding, in the texts of the user-interface
// language.
namespace korvane::report {

// Writes the report for `findings` (in the order given) and the scan's
// `warnings` about the document at `document_path` to exactly
// `output_path`. No findings: fails with the ReportNoFindings text and
// writes nothing. A path that leads to an `untouchable` file when the
// report is written is refused with that file's error (GeneratePDF). Other
// failures read "rendering report HTML: ..." or "generating PDF: ...".
Status Generate(std::span<const scanner::Finding> findings, const Warnings& warnings, std::string_view document_path,
                const std::string& output_path, const locale::Messages& messages,
                std::span<const fileio::Untouchable> untouchable = {});

}  // namespace korvane::report

#endif  // KORVANE_INTERNAL_REPORT_REPORT_H_
