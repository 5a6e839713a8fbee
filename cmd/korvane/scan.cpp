#include "cmd/korvane/scan.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <system_error>
#include <vector>

#include "cmd/korvane/holding_spinner.h"
#include "cmd/korvane/logging.h"
#include "cmd/korvane/output.h"
#include "cmd/korvane/scanners.h"
#include "cmd/korvane/update_commands.h"
#include "internal/analysis/analyzer.h"
#include "internal/analysis/compile_ahead.h"
#include "internal/config/config.h"
#include "internal/document/document.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/platform/format/format.h"
#include "internal/platform/interrupt/interrupt.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/term/box.h"
#include "internal/platform/term/printers.h"
#include "internal/platform/term/visible.h"
#include "internal/scanner/registry.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::cli {
namespace {

namespace fs = std::filesystem;

// The empty per-run data directory for the OCR engine. Removed, with all
// it holds, when the command returns by any path or is interrupted.
class TessdataDir {
 public:
  TessdataDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
      slog::Warn("failed to create tessdata temp dir, Tesseract warnings may appear", {{"error", Error(ec.message())}});
      return;
    }
    auto made = interrupt::MakeTempDir((base / "korvane-tessdata-XXXXXX").string());
    if (!made) {
      slog::Warn("failed to create tessdata temp dir, Tesseract warnings may appear", {{"error", made.error()}});
      return;
    }
    path_ = *made;
    if (setenv("TESSDATA_PREFIX", path_->c_str(), 1) != 0) {
      slog::Warn("failed to set TESSDATA_PREFIX", {{"error", Error(std::strerror(errno))}});
    }
  }
  ~TessdataDir() {
    if (!path_) return;
    if (std::error_code ec = interrupt::RemoveTempDir(*path_)) {
      slog::Warn("failed to remove tessdata temp dir", {{"error", Error(ec.message())}});
    }
  }
  TessdataDir(const TessdataDir&) = delete;
  TessdataDir& operator=(const TessdataDir&) = delete;

 private:
  std::optional<std::string> path_;
};

config::Config ReadConfig(const RootValues& v) {
  config::Config c;
  c.DocumentPath = v.document;
  c.Disabled = v.disable;
  c.ReportPath = v.report;
  c.Language = v.language;
  c.ForceOCR = v.force_ocr;
  c.Verbose = v.verbose;
  c.LogLevel = v.log_level;
  return c;
}

// Disables the entries that name a registered scanner and gives back the
// others, in order, as rule IDs.
std::vector<std::string> ApplyDisable(scanner::Registry& registry, const std::vector<std::string>& disabled) {
  std::vector<std::string> rule_ids;
  for (const std::string& id : disabled) {
    if (registry.Get(id) != nullptr) {
      registry.Disable(id);
      slog::Info("disabled scanner", {{"id", id}});
    } else {
      rule_ids.push_back(id);
      slog::Info("disabled rule", {{"id", id}});
    }
  }
  return rule_ids;
}

void DropRules(std::vector<scanner::Finding>& findings, const std::vector<std::string>& rule_ids) {
  if (rule_ids.empty()) return;
  const std::set<std::string, std::less<>> drop(rule_ids.begin(), rule_ids.end());
  std::erase_if(findings, [&](const scanner::Finding& f) { return drop.contains(f.RuleID.view()); });
}

// The directory that will hold the report's file must exist and take new
// files. The error names it as the report path does (the current
// directory by its full path), never by the temporary file's name.
Status CheckReportDirectory(const std::string& target, const locale::Messages& m) {
  const std::string dir = fileio::DirectoryOf(target);
  const Status st = fileio::CheckWritableDirectory(dir);
  if (st) return {};
  std::string shown = dir;
  std::error_code ec;
  if (const fs::path cwd = fs::current_path(ec); dir == "." && !ec) shown = cwd.string();
  if (Is(st.error(), fileio::kNoSuchDirectory)) return Fail(format::Sprintf(m.ReportDirectoryMissing, {shown}));
  if (Is(st.error(), fileio::kNotWritable)) return Fail(format::Sprintf(m.ReportDirectoryNotWritable, {shown}));
  return Fail(Wrap(m.ErrWrapGeneratingReport, st.error()));
}

// The files that the report must never replace: the document and the
// running program, as they are when the scan starts, each with the error
// that refuses it. The report's own writing checks them again on the file
// that it is about to replace: the report path may lead elsewhere by then.
std::vector<fileio::Untouchable> Untouchables(const config::Config& cfg, const locale::Messages& m) {
  std::vector<fileio::Untouchable> untouchable;
  if (const auto document = fileio::IdOf(cfg.DocumentPath)) {
    untouchable.push_back({*document, Error(format::Sprintf(m.ReportOverwritesDocument, {cfg.ReportPath}))});
  }
  if (const auto program = fileio::IdOf("/proc/self/exe")) {
    untouchable.push_back({*program, Error(format::Sprintf(m.ReportOverwritesProgram, {cfg.ReportPath}))});
  }
  return untouchable;
}

// Refuses, before anything is scanned, a report path that could only
// destroy a file (one of `untouchable`, also through a link, or anything
// that is not a regular file) or that could not be written at all: the
// scan would be wasted.
Status CheckReportPath(const config::Config& cfg, std::span<const fileio::Untouchable> untouchable,
                       const locale::Messages& m) {
  if (cfg.ReportPath.empty()) return {};
  auto target = fileio::WriteTarget(cfg.ReportPath);
  if (!target) return Fail(Wrap(m.ErrWrapGeneratingReport, target.error()));
  if (const auto report = fileio::IdOf(cfg.ReportPath)) {
    for (const fileio::Untouchable& u : untouchable) {
      if (u.id == *report) return Fail(u.refusal);
    }
  }
  return CheckReportDirectory(*target, m);
}

// The report's refusal of an untouchable file, as it stands; any other
// failure as it is.
Error Refusal(const Error& err, std::span<const fileio::Untouchable> untouchable) {
  for (const fileio::Untouchable& u : untouchable) {
    if (Is(err, u.refusal)) return u.refusal;
  }
  return err;
}

StatusOr<document::Document> LoadDocument(const Context& ctx, const config::Config& cfg, const locale::Messages& m,
                                          DeferredHandler& log) {
  slog::Info("loading document", {{"path", cfg.DocumentPath}});
  HoldingSpinner spinner(
      log, format::Sprintf(m.SpinnerLoading, {term::Visible(fs::path(cfg.DocumentPath).filename().string())}));
  auto doc = document::Load(ctx, cfg.DocumentPath, cfg.Language, cfg.ForceOCR);
  if (!doc) {
    spinner.Fail(m.SpinnerLoadFailed);
    return Fail(Wrap(m.ErrWrapLoadingDocument, doc.error()));
  }
  auto bytes = static_cast<std::int64_t>(doc->Text.size());
  slog::Info("document loaded", {{"characters", bytes}, {"mime_type", doc->MimeType}});
  spinner.Success(format::Sprintf(m.SpinnerLoadSuccess, {bytes, doc->MimeType}));
  return doc;
}

StatusOr<analysis::Result> Analyse(const Context& ctx, std::vector<scanner::ScannerPtr> selection,
                                   scanner::SharedString text, const locale::Messages& m, DeferredHandler& log) {
  auto count = static_cast<std::int64_t>(selection.size());
  slog::Info("starting analysis", {{"scanners", count}});
  HoldingSpinner spinner(log, format::Sprintf(m.SpinnerRunning, {count}));
  auto result = analysis::NewAnalyzer(std::move(selection)).Run(ctx, std::move(text));
  if (!result) {
    spinner.Fail(m.SpinnerAnalysisFailed);
    return Fail(Wrap(m.ErrWrapAnalysisFailed, result.error()));
  }
  auto findings = static_cast<std::int64_t>(result->Findings.size());
  slog::Info("analysis complete", {{"findings", findings}, {"failed_scanners", result->FailedScanners}});
  spinner.Success(format::Sprintf(m.SpinnerAnalysisComplete, {findings}));
  return result;
}

}  // namespace

Status Run(const Context& ctx, const RootValues& values, const locale::Messages& startup_messages,
           const update::Checker& checker) {
  const locale::Messages m = values.ui_language.empty() ? startup_messages : locale::Get(values.ui_language);
  if (values.document.empty()) return Fail(m.MissingDocument);
  EndOnOutOfMemory(m);

  config::Config cfg = ReadConfig(values);
  auto region = config::NormalizeLocale(values.locale);
  if (!region) return Fail(Wrap("invalid --locale value", region.error()));
  cfg.Locale = *region;

  auto log = SetupLogging(cfg, m);
  if (!log) return Fail(Wrap(m.ErrWrapConfiguringLogging, log.error()));
  const std::vector<fileio::Untouchable> untouchable = Untouchables(cfg, m);
  if (Status st = CheckReportPath(cfg, untouchable, m); !st) return st;

  PrintBanner(m);
  // Only the first argument is the document; the others must not pass in
  // silence.
  if (!values.further.empty()) {
    term::PrintWarning(
        format::Sprintf(m.FurtherArgumentsNotScanned, {static_cast<std::int64_t>(values.further.size())}));
  }
  TessdataDir tessdata;

  scanner::Registry registry;
  if (Status st = registry.RegisterAll(RegisteredScanners(cfg.Locale)); !st) {
    return Fail(Wrap(m.ErrWrapRegisteringScanners, st.error()));
  }
  const std::vector<std::string> rule_ids = ApplyDisable(registry, cfg.Disabled);
  std::vector<scanner::ScannerPtr> selection = registry.EnabledForLanguage(cfg.Language);
  // The scanners' patterns compile while the document is read.
  const analysis::CompileAhead compiling(selection);

  auto doc = LoadDocument(ctx, cfg, m, **log);
  if (!doc) return Fail(doc.error());
  if (selection.empty()) {
    term::PrintWarning(m.NoScanners);
    return {};
  }
  slog::Info("selected scanners for language",
             {{"language", cfg.Language}, {"scanners", static_cast<std::int64_t>(selection.size())}});

  // A text without a letter or digit may still hold findings (dashes,
  // emoji); without any it is not clean but unread.
  const bool readable = textutil::HasReadableText(doc->Text);
  const std::vector<std::uint64_t> poorly_read = std::move(doc->PoorlyReadPages);
  // The findings keep parts of the text: it moves into the analysis.
  auto result = Analyse(ctx, std::move(selection), scanner::SharedString(std::move(doc->Text)), m, **log);
  if (!result) return Fail(result.error());
  for (const auto& [id, err] : result->ScannerErrors) slog::Warn("scanner failed", {{"scanner", id}, {"error", err}});
  DropRules(result->Findings, rule_ids);

  term::Print("\n");
  // Pages that OCR could hardly read may hide findings: the document is
  // then not clean, only unread there.
  if (!poorly_read.empty()) term::PrintWarning(format::Sprintf(m.PoorlyRead, {format::NumberList(poorly_read)}));
  // Nor is it clean where a scanner could not look (with findings, the
  // summary says so).
  const bool all_ran = result->FailedScanners == 0;
  if (result->Findings.empty() && !all_ran) {
    term::PrintWarning(format::Sprintf(m.SummaryFailedScans, {result->FailedScanners}));
  }
  if (result->Findings.empty() && !readable) {
    term::PrintWarning(m.NoText);
    return {};
  }
  if (result->Findings.empty()) {
    if (poorly_read.empty() && all_ran) term::PrintBox(m.ResultClean, {.title = m.ResultBoxTitle});
  } else {
    PrintFindings(*result, cfg.Verbose, m);
    term::Print("\n");
    PrintSummary(*result, m);
    if (!cfg.ReportPath.empty()) {
      const report::Warnings warnings{.PoorlyReadPages = poorly_read, .FailedScanners = result->FailedScanners};
      if (Status st =
              GenerateReport(**log, result->Findings, warnings, cfg.DocumentPath, cfg.ReportPath, m, untouchable);
          !st) {
        return Fail(Refusal(st.error(), untouchable));
      }
    }
  }
  PassiveUpdateCheck(ctx, checker, m);
  return {};
}

}  // namespace korvane::cli
