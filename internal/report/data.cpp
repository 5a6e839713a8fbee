/*
 * Turns scan findings into the flat ReportData the template reads: the document's base name, the
 * local time to the minute, a logo data URI built once, the catalogue's labels and warning texts,
 * and one row per finding with counts by confidence. Base64, BaseName and ConfidenceClass are the
 * pieces it builds on, and they are also exported for direct use.
 */
#include "internal/report/data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>

#include "generated/internal/report/assets.h"
#include "internal/platform/format/format.h"

namespace korvane::report {
namespace {

std::string LogoDataURI() {
  // A function-local static, so the logo is encoded on the first call only, and that first
  // initialisation is thread-safe by the language's rules.
  static const std::string uri = "data:image/png;base64," + Base64(assets::kLogoPngView());
  return uri;
}

// Converts through localtime_r, so the process's TZ decides the zone; the format drops the
// seconds, so 09:05:59 gives "09:05", and its 16 characters fit the 32-byte buffer.
std::string LocalMinute(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  std::array<char, 32> buf{};
  std::strftime(buf.data(), buf.size(), "%Y-%m-%d %H:%M", &local);
  return buf.data();
}

ReportLabels Labels(const locale::Messages& m, std::string_view document_name) {
  // The document name is the title template's single argument; every other label is copied from
  // the catalogue unchanged.
  const format::Arg name{std::string(document_name)};
  return {
      .Title = format::Sprintf(m.ReportTitle, std::span(&name, 1)),
      .Heading = m.ReportHeading,
      .LabelDocument = m.ReportLabelDocument,
      .LabelGenerated = m.ReportLabelGenerated,
      .Summary = m.ReportSummary,
      .TotalFindings = m.ReportTotalFindings,
      .HighConfidence = m.ReportHighConfidence,
      .MediumConfidence = m.ReportMediumConfidence,
      .LowConfidence = m.ReportLowConfidence,
      .Overview = m.ReportOverview,
      .TableHash = m.ReportTableHash,
      .TableScanner = m.ReportTableScanner,
      .TableConfidence = m.ReportTableConfidence,
      .TableLocation = m.ReportTableLocation,
      .TableText = m.ReportTableText,
      .PagePrefix = m.ReportPagePrefix,
      .DetailedTitle = m.ReportDetailedTitle,
      .LabelScanner = m.ReportLabelScanner,
      .LabelPage = m.ReportLabelPage,
      .PageCounter = m.ReportPageCounter,
      .PageCounterOf = m.ReportPageCounterOf,
      .Copyright = m.ReportCopyright,
      .Footer = m.ReportFooter,
      .Warning = m.SummaryWarning,
  };
}

// The terminal's warnings as the report states them, in the order the
// terminal prints them.
std::vector<std::string> WarningTexts(const locale::Messages& m, const Warnings& w) {
  std::vector<std::string> texts;
  // Poorly read pages come first, then failed scanners, and each is added only when present, so a
  // scan with neither gives an empty list.
  if (!w.PoorlyReadPages.empty())
    texts.push_back(format::Sprintf(m.ReportPoorlyRead, {format::NumberList(w.PoorlyReadPages)}));
  if (w.FailedScanners > 0) texts.push_back(format::Sprintf(m.ReportFailedScans, {w.FailedScanners}));
  return texts;
}

// The catalogue's label of a level, or the level's own text when the
// catalogue has none for it.
std::string ConfidenceLabel(const locale::Messages& m, scanner::Confidence c) {
  // Stays null for a value outside the three levels, which then falls back to the level's own
  // text, as does a level whose catalogue entry is empty.
  const std::string* label = nullptr;
  switch (c) {
    case scanner::Confidence::kHigh:
      label = &m.SummaryHigh;
      break;
    case scanner::Confidence::kMedium:
      label = &m.SummaryMedium;
      break;
    case scanner::Confidence::kLow:
      label = &m.SummaryLow;
      break;
  }
  if (label == nullptr || label->empty()) return std::string(scanner::String(c));
  return *label;
}

}  // namespace

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 = 2 groups, so
  // 8 characters.
  out.reserve(4 * ((bytes.size() + 2) / 3));
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Up to three bytes make a 24-bit group of four 6-bit digits; a short
    // last group is padded with '='.
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      // Missing bytes shift in as zeros. For "f" (0x66), n = 1 and group = 0x660000, whose first
      // two digits are 25 and 32, so 'Z' and 'g'.
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      // n bytes fill n + 1 digits and the rest become '=', so "f" ends as "Zg==".
      out += k <= n ? kAlphabet[group >> (18 - 6 * k) & 0x3f] : '=';
    }
  }
  return out;
}

std::string_view ConfidenceClass(scanner::Confidence confidence) {
  switch (confidence) {
    case scanner::Confidence::kHigh:
      return "high";
    case scanner::Confidence::kMedium:
      return "medium";
    // Any value outside high and medium, including undefined ones, maps to "low".
    default:
      return "low";
  }
}

std::string BaseName(std::string_view path) {
  // A drive prefix is a single ASCII letter followed by ':', so "C:essay.pdf" loses "C:" even
  // without a separator.
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.remove_prefix(2);
  }
  const auto is_separator = [](char c) { return c == '/' || c == '\\'; };
  // Trailing separators are stripped so "dir/sub/" gives "sub"; remembering them lets a path of
  // only separators give "/", while an empty one gives ".".
  const bool had_separator = !path.empty() && is_separator(path.back());
  while (!path.empty() && is_separator(path.back())) path.remove_suffix(1);
  if (path.empty()) return had_separator ? "/" : ".";
  const std::size_t last = path.find_last_of("/\\");
  // With no separator left, the whole remainder is the name.
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

ReportData BuildReportData(std::span<const scanner::Finding> findings, const Warnings& warnings,
                           std::string_view document_path, const locale::Messages& messages,
                           std::chrono::system_clock::time_point now) {
  ReportData data;
  // Set before Labels, which puts the base name into the title.
  data.DocumentName = BaseName(document_path);
  data.DocumentPath = std::string(document_path);
  data.GeneratedAt = LocalMinute(now);
  data.LogoDataURI = LogoDataURI();
  data.TotalCount = static_cast<std::int64_t>(findings.size());
  data.Labels = Labels(messages, data.DocumentName);
  data.Warnings = WarningTexts(messages, warnings);
  data.Findings.reserve(findings.size());
  for (const scanner::Finding& f : findings) {
    // A confidence outside the three levels is counted under none, so TotalCount can exceed the
    // sum of the three counts.
    switch (f.Confidence) {
      case scanner::Confidence::kHigh:
        ++data.HighCount;
        break;
      case scanner::Confidence::kMedium:
        ++data.MediumCount;
        break;
      case scanner::Confidence::kLow:
        ++data.LowCount;
        break;
    }
    data.Findings.push_back({
        .Index = static_cast<std::int64_t>(data.Findings.size()) + 1,
        .ScannerID = std::string(f.ScannerID),
        .RuleID = std::string(f.RuleID),
        .Description = messages.FormatFinding(f.DescriptionKey, f.Description, f.DescriptionArgs),
        .Confidence = ConfidenceLabel(messages, f.Confidence),
        .ConfidenceClass = std::string(ConfidenceClass(f.Confidence)),
        .TextFragment = f.TextFragment,
        .Context = std::string(f.Context),
        .Page = f.Page,
        .Heading = std::string(f.Heading),
    });
  }
  return data;
}

ReportData BuildReportData(std::span<const scanner::Finding> findings, const Warnings& warnings,
                           std::string_view document_path, const locale::Messages& messages) {
  // Uses the current clock, which makes GeneratedAt depend on when it is called; the other
  // overload takes the time for fixed results.
  return BuildReportData(findings, warnings, document_path, messages, std::chrono::system_clock::now());
}

}  // namespace korvane::report
