/*
 * Turns the update checker's results into terminal output for the check and apply commands and for
 * the notice after a scan. Each command runs the checker under one spinner, ends the spinner with
 * success or failure text, then prints info, warning or box lines. Text that comes from the
 * manifest or the cache goes through term::Visible before it is printed. The only errors returned
 * wrap the checker's failure, except a checksum mismatch, which returns the localised text without
 * its cause.
 */
#include "cmd/korvane/update_commands.h"

#include <string>

#include "cmd/korvane/build_info.h"
#include "internal/platform/format/format.h"
#include "internal/platform/term/box.h"
#include "internal/platform/term/output.h"
#include "internal/platform/term/printers.h"
#include "internal/platform/term/spinner.h"
#include "internal/platform/term/style.h"
#include "internal/platform/term/visible.h"

namespace korvane::cli {
namespace {

// The box text: current, latest and release date, and the download URL
// when the manifest has one for this platform. The manifest's texts are
// shown with their control characters made visible.
std::string ReleaseSummary(const update::Info& info, const locale::Messages& m) {
  const term::Style gray("90"), bold("1"), green("32");
  // Labels are gray, the current version bold and the latest green. A release without a date still
  // gets its line, showing a default timestamp's date.
  std::string text = format::Sprintf(
      "%s %s\n%s %s\n%s %s",
      {gray.Sprint(m.UpdateLabelCurrent), bold.Sprint(info.CurrentVersion), gray.Sprint(m.UpdateLabelLatest),
       green.Sprint(term::Visible(info.LatestVersion)), gray.Sprint(m.UpdateLabelReleased), info.Released.Date()});
  if (!info.DownloadURL.empty()) {
    text += format::Sprintf("\n%s %s", {gray.Sprint(m.UpdateLabelDownload), term::Visible(info.DownloadURL)});
  }
  return text;
}

}  // namespace

// Only these four fields are set. Platform and HTTP client stay unset, so the checker's own
// defaults apply to them.
update::Config UpdateCheckerConfig() {
  const std::string version(BuildVersion());
  return update::Config{.AppName = std::string(kProgramName),
                        .LatestURL = "https://" + std::string(UpdateHost()) + "/releases/latest.json",
                        .CurrentVersion = version,
                        .UserAgent = std::string(kProgramName) + "/" + version};
}

Status RunUpdateCheck(const Context& ctx, const update::Checker& checker, const locale::Messages& m) {
  term::Spinner spinner(m.SpinnerCheckingUpdates);
  auto info = checker.Check(ctx);
  // Any check failure ends here, including a version that cannot be compared.
  if (!info) {
    spinner.Fail(m.SpinnerUpdateCheckFailed);
    return Fail(Wrap(m.ErrWrapCheckingUpdates, info.error()));
  }
  // Being up to date prints two lines, with no box and no blank lines.
  if (!info->Available) {
    spinner.Success(m.SpinnerLatestVersion);
    term::PrintInfo(format::Sprintf(m.UpdateCurrentVersion, {info->CurrentVersion}));
    return {};
  }
  spinner.Success(m.SpinnerUpdateAvailable);
  term::Print("\n");
  // Three spaces of padding on each side of the widest line.
  term::PrintBox(ReleaseSummary(*info, m), {.title = m.UpdateBoxTitle, .left_padding = 3, .right_padding = 3});
  term::Print("\n");
  term::PrintInfo(m.UpdateRunApply);
  return {};
}

Status RunUpdateApply(const Context& ctx, const update::Checker& checker, const locale::Messages& m) {
  // One spinner from the check through the download to the replacement.
  term::Spinner spinner(m.SpinnerCheckingUpdates);
  update::ApplyResult result = checker.Apply(ctx);
  if (!result.err) {
    // Made visible once and used in both lines. The current version is the build's own and is
    // shown as it is.
    const std::string latest = term::Visible(result.info->LatestVersion);
    spinner.Success(format::Sprintf(m.UpdateSuccessVersion, {latest}));
    term::Print("\n");
    term::PrintSuccess(format::Sprintf(m.UpdateSuccessDetail, {result.info->CurrentVersion, latest}));
    return {};
  }
  const Error& err = *result.err;
  if (Is(err, update::ErrAlreadyUpToDate)) {
    spinner.Success(m.SpinnerLatestVersion);
    // Up to date always comes with the Info, whose current version is the
    // running one.
    term::PrintInfo(format::Sprintf(m.UpdateCurrentVersion, {result.info->CurrentVersion}));
    return {};
  }
  // No release for this platform is reported as a warning, not as an error.
  if (Is(err, update::ErrNoBinary)) {
    spinner.Fail(m.UpdateNoBinary);
    term::PrintWarning(m.UpdateNoBinaryDetail);
    return {};
  }
  if (Is(err, update::ErrNoWritePermission)) {
    spinner.Fail(m.UpdateNoWritePermission);
    term::PrintWarning(m.UpdateNoWriteDetail);
    // The info may be absent here, so the hint to download manually appears only when there is a
    // URL.
    if (result.info && !result.info->DownloadURL.empty()) {
      term::PrintInfo(format::Sprintf(m.UpdateDownloadManually, {term::Visible(result.info->DownloadURL)}));
    }
    return {};
  }
  if (Is(err, update::ErrChecksumMismatch)) {
    spinner.Fail(m.UpdateChecksumFailed);
    return Fail(m.UpdateChecksumDetail);  // the localised text alone, without the cause
  }
  // Wrap keeps the cause, so callers can still match it with Is, as the tests do for a missing
  // checksum.
  spinner.Fail(m.UpdateFailed);
  return Fail(Wrap(m.ErrWrapApplyingUpdate, err));
}

void PassiveUpdateCheck(const Context& ctx, const update::Checker& checker, const locale::Messages& m) {
  // Uses a fresh cached result without a request, and otherwise checks anew. It yields nothing
  // when no newer release is known or the check fails, so nothing is printed.
  auto info = checker.CheckCached(ctx);
  if (!info) return;
  term::Print("\n");
  term::PrintInfo(
      format::Sprintf(m.PassiveUpdateAvailable, {term::Visible(info->LatestVersion), info->CurrentVersion}));
}

}  // namespace korvane::cli
