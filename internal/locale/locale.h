#ifndef KORVANE_INTERNAL_LOCALE_LOCALE_H_
#define KORVANE_INTERNAL_LOCALE_LOCALE_H_

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "internal/platform/format/format.h"

// The user-interface texts in German and English, and the choice between
// them. Log records and the causes inside error lines stay English.
namespace korvane::locale {

// Description key (a finding's DescriptionKey) to its printf-style template.
using FindingDescriptionMap = std::unordered_map<std::string, std::string>;

// Every text of one user-interface language. Texts with verbs ("%s", "%d")
// are format templates; the others are printed as they stand. A record is
// built whole by Get and only read afterwards, so any thread may share it.
struct Messages {
  // Usage texts, given to the command-line facility.
  std::string AppUsage;
  std::string AppDescription;
  std::string AppCopyright;
  std::string ArgDocument;
  std::string FlagDisable;
  std::string FlagReport;
  std::string FlagForceOCR;
  std::string FlagVerbose;
  std::string FlagLogLevel;
  std::string FlagLanguage;
  std::string FlagUILanguage;
  std::string FlagLocale;
  std::string UpdateCmdUsage;
  std::string UpdateCheckUsage;
  std::string UpdateApplyUsage;

  // Spinner texts: start, success and failure lines of the terminal spinners.
  std::string SpinnerCheckingUpdates;
  std::string SpinnerLoading;
  std::string SpinnerRunning;
  std::string SpinnerGeneratingReport;
  std::string SpinnerUpdateCheckFailed;
  std::string SpinnerLatestVersion;
  std::string SpinnerUpdateAvailable;
  std::string SpinnerLoadFailed;
  std::string SpinnerLoadSuccess;
  std::string SpinnerAnalysisFailed;
  std::string SpinnerAnalysisComplete;
  std::string SpinnerReportFailed;
  std::string SpinnerReportSaved;

  // Update texts.
  std::string UpdateCurrentVersion;
  std::string UpdateLabelCurrent;
  std::string UpdateLabelLatest;
  std::string UpdateLabelReleased;
  std::string UpdateLabelDownload;
  std::string UpdateBoxTitle;
  std::string UpdateRunApply;
  std::string UpdateNoBinary;
  std::string UpdateNoBinaryDetail;
  std::string UpdateNoWritePermission;
  std::string UpdateNoWriteDetail;
  std::string UpdateDownloadManually;
  std::string UpdateChecksumFailed;
  std::string UpdateChecksumDetail;
  std::string UpdateFailed;
  std::string UpdateSuccessVersion;
  std::string UpdateSuccessDetail;
  std::string PassiveUpdateAvailable;

  // Error prefixes, joined to a cause as "prefix: cause".
  std::string ErrWrapCheckingUpdates;
  std::string ErrWrapApplyingUpdate;
  std::string ErrWrapInvalidLogLevel;
  std::string ErrWrapConfiguringLogging;
  std::string ErrWrapRegisteringScanners;
  std::string ErrWrapLoadingDocument;
  std::string ErrWrapAnalysisFailed;
  std::string ErrWrapGeneratingReport;

  // Scan output texts; MissingDocument, the ReportOverwrites, OutOfMemory
  // and the ReportDirectory texts are the whole text of an error.
  std::string MissingDocument;
  std::string ReportOverwritesDocument;
  std::string ReportOverwritesProgram;
  std::string OutOfMemory;
  std::string ReportDirectoryMissing;
  std::string ReportDirectoryNotWritable;
  std::string FurtherArgumentsNotScanned;
  std::string NoScanners;
  std::string NoText;
  std::string PoorlyRead;
  // The report's first page says the same, and what failed scanners leave
  // out, to a reader who never saw the terminal.
  std::string ReportPoorlyRead;
  std::string ReportFailedScans;
  std::string ResultBoxTitle;
  std::string ResultClean;
  std::string BannerTitle;
  std::string SummaryBoxTitle;
  std::string SummaryTotal;
  std::string SummaryTotalCount;
  std::string SummaryHigh;
  std::string SummaryMedium;
  std::string SummaryLow;
  std::string SummaryWarning;
  std::string SummaryFailedScans;
  std::string FindingsTitle;
  std::string BadgeHigh;
  std::string BadgeMedium;
  std::string BadgeLow;
  std::string LabelSection;
  std::string LabelMatch;
  std::string LabelContext;
  std::string LabelPage;
  std::string LabelFullSection;
  std::string LabelUnknown;

  // Report texts; ReportNoFindings is the whole text of an error.
  std::string ReportTitle;
  std::string ReportHeading;
  std::string ReportLabelDocument;
  std::string ReportLabelGenerated;
  std::string ReportSummary;
  std::string ReportTotalFindings;
  std::string ReportHighConfidence;
  std::string ReportMediumConfidence;
  std::string ReportLowConfidence;
  std::string ReportOverview;
  std::string ReportTableHash;
  std::string ReportTableScanner;
  std::string ReportTableConfidence;
  std::string ReportTableLocation;
  std::string ReportTableText;
  std::string ReportPagePrefix;
  std::string ReportDetailedTitle;
  std::string ReportLabelScanner;
  std::string ReportLabelPage;
  std::string ReportPageCounter;
  std::string ReportPageCounterOf;
  std::string ReportCopyright;
  std::string ReportFooter;
  std::string ReportNoFindings;
  // Finding texts by description key (59 keys, the same in both languages).
  FindingDescriptionMap FindingDescriptions;

  // The shown text of a finding: the template for `key` filled with `args`
  // (unformatted when there are none); `fallback` (the finding's English
  // Description) when the key has no template or an empty one.
  std::string FormatFinding(std::string_view key, std::string_view fallback, std::span<const format::Arg> args) const;
};

// A new German record when `language` lower-cases to exactly "de", else a
// new English record. The value is not trimmed: "de-CH" and " de" give
// English.
Messages Get(std::string_view language);

// "de" when the system locale's language is German (any region), "en" for
// any other language or when no locale is set. Reads LC_ALL, LC_MESSAGES and
// LANG; never changes the process locale.
std::string DetectUILanguage();

}  // namespace korvane::locale

#endif  // KORVANE_INTERNAL_LOCALE_LOCALE_H_
