#ifndef KORVANE_INTERNAL_REPORT_DATA_H_
#define KORVANE_INTERNAL_REPORT_DATA_H_

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/locale/locale.h"
#include "internal/scanner/scanner.h"

// What the report template shows, built from the findings and the texts of
// the user-interface language. Texts are kept as they are (no cleaning);
// escaping is the template's business.
namespace korvane::report {

// What the scan could not look at: pages that OCR read poorly (their
// numbers, in order) and the number of scanners that failed.
struct Warnings {
  std::vector<std::uint64_t> PoorlyReadPages;
  std::int64_t FailedScanners = 0;
};

// One finding, one table row and one card.
struct FindingData {
  std::int64_t Index = 0;  // position in the list, from 1
  std::string ScannerID;
  std::string RuleID;
  std::string Description;  // localised
  std::string Confidence;   // localised label
  std::string ConfidenceClass;
  std::string TextFragment;
  std::string Context;
  std::int64_t Page = 0;
  std::string Heading;
};

struct ReportLabels {
  std::string Title;
  std::string Heading;
  std::string LabelDocument;
  std::string LabelGenerated;
  std::string Summary;
  std::string TotalFindings;
  std::string HighConfidence;
  std::string MediumConfidence;
  std::string LowConfidence;
  std::string Overview;
  std::string TableHash;
  std::string TableScanner;
  std::string TableConfidence;
  std::string TableLocation;
  std::string TableText;
  std::string PagePrefix;
  std::string DetailedTitle;
  std::string LabelScanner;
  std::string LabelPage;
  std::string PageCounter;
  std::string PageCounterOf;
  std::string Copyright;
  std::string Footer;
  std::string Warning;  // before each warning
};

struct ReportData {
  std::string DocumentName;
  std::string DocumentPath;
  std::string GeneratedAt;  // "2026-12-16 09:05", local time
  std::vector<FindingData> Findings;
  std::int64_t TotalCount = 0;
  std::int64_t HighCount = 0;
  std::int64_t MediumCount = 0;
  std::int64_t LowCount = 0;
  // The warnings' texts, shown with the summary.
  std::vector<std::string> Warnings;
  // A data URL of the embedded logo; trusted, so inserted as it is.
  std::string LogoDataURI;
  ReportLabels Labels;
};

// The report data for these findings, in their order, and the scan's
// warnings, built at `now`.
ReportData BuildReportData(std::span<const scanner::Finding> findings, const Warnings& warnings,
                           std::string_view document_path, const locale::Messages& messages,
                           std::chrono::system_clock::time_point now);
ReportData BuildReportData(std::span<const scanner::Finding> findings, const Warnings& warnings,
                           std::string_view document_path, const locale::Messages& messages);

// "high" for 2, "medium" for 1, "low" for anything else.
std::string_view ConfidenceClass(scanner::Confidence confidence);

// The last element of a path in either separator style, without a drive
// prefix: "C:\\Abgaben\\essay.pdf" gives "essay.pdf".
std::string BaseName(std::string_view path);

// `bytes` in standard Base64 with padding, as a data URI carries them.
std::string Base64(std::string_view bytes);

}  // namespace korvane::report

#endif  // KORVANE_INTERNAL_REPORT_DATA_H_
