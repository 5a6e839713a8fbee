// English texts.
#include "internal/locale/catalogue.h"

namespace korvane::locale {
namespace {

// In the order of kFindingKeys.
constexpr FindingTemplates kTemplates = {
    // em-dash
    "Em-dash (—) found — AI models use em-dashes where en-dashes (–) with spaces are standard",
    // right-double-quote
    "Right double quotation mark (”) found — never used in German or Swiss typography. AI models produce English-style "
    "smart quotes instead of „…“ or «…»",
    // left-single-quote
    "Left single quotation mark (‘) found — rare in German text. AI models produce English-style single quotes instead "
    "of the straight apostrophe",
    // ellipsis
    "Unicode ellipsis (…) found — AI models produce the single-character ellipsis where students type three periods "
    "(...)",
    // non-breaking-space
    "Non-breaking space (U+00A0) found — AI models insert non-breaking spaces where students use regular spaces",
    // zero-width-space
    "Zero-width space (U+200B) found — invisible character never produced by normal typing, indicates AI-generated or "
    "machine-processed text",
    // hair-space
    "Hair space (U+200A) found — extremely thin space character never produced by normal typing",
    // thin-space
    "Thin space (U+2009) found — typographic space character never produced by normal typing",
    // narrow-no-break-space
    "Narrow no-break space (U+202F) found — typographic space character never produced by normal typing",
    // bom
    "Byte order mark / zero-width no-break space (U+FEFF) found — invisible character that should not appear in body "
    "text",
    // minus-sign
    "Mathematical minus sign (−, U+2212) found — AI models produce this instead of the regular hyphen-minus (-)",
    // thematic-break
    "Markdown thematic break found — students rarely use horizontal rules in documents",
    // thematic-break-heading
    "Thematic break before heading — ChatGPT frequently inserts horizontal rules between sections",
    // emoji
    "Emoji character found — formal academic text should not contain emoji",
    // label-colon-list
    "AI-style \"Label: description\" list pattern detected — %d/%d items (%d%%) use label-colon structure",
    // bold-overuse
    "Paragraph contains %d bold-formatted spans — AI models over-apply bold to emphasise key terms",
    // skipping-heading-levels
    "Heading skips from h%d to h%d (%d level(s) skipped) — AI chatbots produce inconsistent heading hierarchies",
    // rule-of-three
    "%d of %d lists have exactly 3 items (%.0f%%) — AI models have a strong bias towards groups of three",
    // chatgpt-turn-reference
    "ChatGPT internal reference placeholder (turn0search) found in text",
    // chatgpt-content-reference
    "ChatGPT contentReference citation markup found in text",
    // chatgpt-oai-citation
    "ChatGPT oai_citation markup found in text",
    // chatgpt-attribution-json
    "ChatGPT attribution JSON object found in text",
    // chatgpt-attached-file
    "ChatGPT attached_file reference found in text",
    // grok-card
    "Grok card markup found in text",
    // chatgpt-web-reference
    "ChatGPT web reference placeholder found in text",
    // chatgpt-utm-source
    "ChatGPT tracking parameter (utm_source) found in URL",
    // grok-referrer
    "Grok tracking parameter (referrer) found in URL",
    // copilot-utm-source
    "Copilot tracking parameter (utm_source) found in URL",
    // chatbot-response
    "AI chatbot conversational phrase found: \"%s\"",
    // chatbot-response-de
    "AI chatbot conversational phrase found: \"%s\"",
    // chatbot-response-fr
    "AI chatbot conversational phrase found: \"%s\"",
    // bracketed-placeholder
    "Bracketed placeholder instruction found (e.g., [Describe the...], [Quelle einfügen])",
    // url-placeholder
    "URL placeholder stub found (e.g., INSERT_SOURCE_URL)",
    // date-placeholder
    "Date placeholder with XX found (e.g., 2025-XX-XX)",
    // html-comment-placeholder
    "HTML comment placeholder found (e.g., <!-- Add if available -->)",
    // angle-bracket-placeholder
    "Angle-bracket placeholder found (e.g., <your name here>)",
    // ellipsis-placeholder
    "Ellipsis placeholder found (e.g., [...insert text here])",
    // ae-umlaut
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // oe-umlaut
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // ue-umlaut
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // ae-umlaut-upper
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // oe-umlaut-upper
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // ue-umlaut-upper
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // ae-umlaut-allcaps
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // oe-umlaut-allcaps
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // ue-umlaut-allcaps
    "\"%s\" found where \"%s\" is expected — AI models frequently produce ASCII digraphs instead of proper German "
    "umlauts",
    // ai-vocabulary
    "AI-characteristic vocabulary detected — %d matches in ~%d words (%.1f per 1000 words)",
    // negative-parallelism
    "Negative parallelism found — AI models over-use 'nicht nur ... sondern auch' constructions",
    // superficial-analysis
    "Superficial analysis phrase found — AI models append vague analytical phrases without real insight",
    // promotional-language
    "%d promotional/advertising terms found (%.1f per 1000 words) — academic text should not read like marketing copy",
    // vague-attribution
    "Vague attribution found — academic text requires specific citations, not unnamed experts or studies",
    // hedging-stack
    "Hedging adverb found — AI models stack uncertainty markers to avoid committing to any claim",
    // sentence-starter-cascade
    "Formal discourse-marker sentence starter found — AI models chain these far more often than human writers",
    // empty-transition-sentence
    "Empty transition sentence found — AI models pad exposition by announcing what comes next instead of saying it",
    // colon-bullet-cascade
    "Colon-bullet handoff found — %d such structures in this document; AI models default to this exposition shape",
    // heading-capitalisation-english-style
    "Heading capitalised in English Title Case — German headings use sentence case (only first word and nouns "
    "capitalised)",
    // meta-disclaimer-signature
    "AI meta-disclaimer signature found — opener/closer boilerplate (e.g. \"Certainly! Here is...\", \"Hope this "
    "helps\") that chat assistants produce around responses",
    // eszett
    "Eszett (ß) found — Swiss Standard German always uses \"ss\" instead. AI models trained primarily on German "
    "(Germany) text frequently produce ß.",
    // german-quotes
    "%s found — Swiss Standard German uses guillemets (%s) instead",
};

}  // namespace

FindingDescriptionMap EnglishFindings() { return BuildFindingDescriptions(kTemplates); }

Messages English() {
  return Messages{
      // Usage texts.
      .AppUsage = "Detect AI-generated text in documents using heuristic analysis",
      .AppDescription =
          "Vestrel Korvane helps teachers identify AI-generated content in student submissions through heuristic text "
          "analysis.",
      .AppCopyright = "Copyright © 2026 Vestrel. All rights reserved.",
      .ArgDocument = "Path to the PDF or document to analyze",
      .FlagDisable = "Scanner or rule IDs to disable (can be repeated)",
      .FlagReport = "Path to write the PDF report (optional)",
      .FlagForceOCR = "Force OCR on all pages, ignoring the embedded text layer",
      .FlagVerbose = "Enable verbose output",
      .FlagLogLevel = "Log level: debug, info, warn, error (default: warn)",
      .FlagLanguage = "Document language: deu, eng, fra (default: deu)",
      .FlagUILanguage = "UI language: en, de (default: auto-detect from OS)",
      .FlagLocale = "Target region: ch, de, at (default: ch). Gates region-specific scanners such as swiss-german.",
      .UpdateCmdUsage = "Check for and apply updates to Korvane",
      .UpdateCheckUsage = "Check if a newer version is available",
      .UpdateApplyUsage = "Download and apply the latest update",

      // Spinner texts.
      .SpinnerCheckingUpdates = "Checking for updates...",
      .SpinnerLoading = "Loading document: %s",
      .SpinnerRunning = "Running %d scanner(s)...",
      .SpinnerGeneratingReport = "Generating PDF report: %s",
      .SpinnerUpdateCheckFailed = "Update check failed",
      .SpinnerLatestVersion = "You are running the latest version",
      .SpinnerUpdateAvailable = "Update available!",
      .SpinnerLoadFailed = "Failed to load document",
      .SpinnerLoadSuccess = "Extracted %d characters (%s)",
      .SpinnerAnalysisFailed = "Analysis failed",
      .SpinnerAnalysisComplete = "Analysis complete — %d finding(s)",
      .SpinnerReportFailed = "Failed to generate report",
      .SpinnerReportSaved = "Report saved to %s",

      // Update texts.
      .UpdateCurrentVersion = "Current version: %s",
      .UpdateLabelCurrent = "Current:",
      .UpdateLabelLatest = "Latest:",
      .UpdateLabelReleased = "Released:",
      .UpdateLabelDownload = "Download:",
      .UpdateBoxTitle = "Update Available",
      .UpdateRunApply = "Run 'korvane update apply' to update automatically.",
      .UpdateNoBinary = "No binary available for your platform",
      .UpdateNoBinaryDetail = "No pre-built binary is available for your operating system and architecture.",
      .UpdateNoWritePermission = "Cannot update — no write permission",
      .UpdateNoWriteDetail = "The binary directory is not writable. Try running with elevated permissions.",
      .UpdateDownloadManually = "Download manually from: %s",
      .UpdateChecksumFailed = "Update failed — checksum mismatch",
      .UpdateChecksumDetail = "the downloaded binary did not match the expected checksum — please try again",
      .UpdateFailed = "Update failed",
      .UpdateSuccessVersion = "Updated to %s!",
      .UpdateSuccessDetail = "Korvane has been updated from %s to %s. Restart to use the new version.",
      .PassiveUpdateAvailable = "Update available: %s (current: %s). Run 'korvane update apply' to update.",

      // Error prefixes.
      .ErrWrapCheckingUpdates = "checking for updates",
      .ErrWrapApplyingUpdate = "applying update",
      .ErrWrapInvalidLogLevel = "invalid --log-level",
      .ErrWrapConfiguringLogging = "configuring logging",
      .ErrWrapRegisteringScanners = "registering scanners",
      .ErrWrapLoadingDocument = "loading document",
      .ErrWrapAnalysisFailed = "analysis failed",
      .ErrWrapGeneratingReport = "generating report",

      // Scan output texts.
      .MissingDocument = "missing required argument: <document>",
      .ReportOverwritesDocument = "the report would overwrite the document: %s",
      .ReportOverwritesProgram = "the report would overwrite korvane itself: %s",
      .OutOfMemory = "out of memory: korvane needs more memory than this process may use",
      .ReportDirectoryMissing = "the report's directory does not exist: %s",
      .ReportDirectoryNotWritable = "the report's directory is not writable: %s",
      .FurtherArgumentsNotScanned =
          "%d further argument(s) not scanned — one document per run: scan each in a run of its own (see the loop in "
          "the README).",
      .NoScanners = "No scanners enabled — nothing to analyze.",
      .NoText = "No text could be read from the document — nothing was analysed.",
      .PoorlyRead = "OCR could read only a small part of page(s) %s — findings there may be missing; check the scan.",
      .ReportPoorlyRead =
          "OCR could read only a small part of page(s) %s — findings there may be missing from this report; check "
          "the scan.",
      .ReportFailedScans = "%d scanner(s) failed — their findings are missing from this report.",
      .ResultBoxTitle = "Result",
      .ResultClean = "No issues detected. The document appears clean.",
      .BannerTitle = "Vestrel Korvane — AI Text Detection",
      .SummaryBoxTitle = "Summary",
      .SummaryTotal = "Total:",
      .SummaryTotalCount = "%d finding(s)",
      .SummaryHigh = "high confidence",
      .SummaryMedium = "medium confidence",
      .SummaryLow = "low confidence",
      .SummaryWarning = "Warning:",
      .SummaryFailedScans = "%d scanner(s) failed — see log for details",
      .FindingsTitle = "Findings",
      .BadgeHigh = " HIGH ",
      .BadgeMedium = " MEDIUM ",
      .BadgeLow = " LOW ",
      .LabelSection = "Section:",
      .LabelMatch = "Match:",
      .LabelContext = "Context:",
      .LabelPage = "Page:",
      .LabelFullSection = "Full section:",
      .LabelUnknown = "unknown",

      // Report texts.
      .ReportTitle = "Vestrel Korvane Report — %s",
      .ReportHeading = "Vestrel Korvane Analysis Report",
      .ReportLabelDocument = "Document:",
      .ReportLabelGenerated = "Generated:",
      .ReportSummary = "Summary",
      .ReportTotalFindings = "Total Findings",
      .ReportHighConfidence = "High Confidence",
      .ReportMediumConfidence = "Medium Confidence",
      .ReportLowConfidence = "Low Confidence",
      .ReportOverview = "Overview",
      .ReportTableHash = "#",
      .ReportTableScanner = "Scanner",
      .ReportTableConfidence = "Confidence",
      .ReportTableLocation = "Location",
      .ReportTableText = "Text",
      .ReportPagePrefix = "p. ",
      .ReportDetailedTitle = "Detailed Findings",
      .ReportLabelScanner = "Scanner:",
      .ReportLabelPage = "Page",
      .ReportPageCounter = "Page ",
      .ReportPageCounterOf = " of ",
      .ReportCopyright = "© 2026 Vestrel",
      .ReportFooter = "Generated by Vestrel Korvane — heuristic analysis, not a definitive judgement.",
      .ReportNoFindings = "no findings to report",

      .FindingDescriptions = EnglishFindings(),
  };
}

}  // namespace korvane::locale
