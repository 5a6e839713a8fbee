#ifndef KORVANE_CMD_KORVANE_UPDATE_COMMANDS_H_
#define KORVANE_CMD_KORVANE_UPDATE_COMMANDS_H_

#include "internal/locale/locale.h"
#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "pkg/update/checker.h"

// What the user sees of the self-update: the actions of "update check" and
// "update apply", and the notice of a newer release after a scan. All of it
// goes to the terminal layer's current output.
namespace korvane::cli {

// The settings start-up gives the update checker: the program name, the
// manifest at "https://<UpdateHost()>/releases/latest.json", the build
// version and the User-Agent "korvane/<version>"; everything else default.
update::Config UpdateCheckerConfig();

// Checks for a newer release under a spinner and shows it in a box. Fails
// only when the check fails: "<ErrWrapCheckingUpdates>: <cause>".
Status RunUpdateCheck(const Context& ctx, const update::Checker& checker, const locale::Messages& messages);

// Installs the latest release under a spinner. Being up to date, having no
// release for this platform and lacking write permission end with an info
// or warning line and no error; a checksum mismatch fails with
// UpdateChecksumDetail alone, anything else with
// "<ErrWrapApplyingUpdate>: <cause>".
Status RunUpdateApply(const Context& ctx, const update::Checker& checker, const locale::Messages& messages);

// After a completed scan: an empty line and an info line when a newer
// release is known (from the cache or a fresh check); nothing otherwise,
// and never an error.
void PassiveUpdateCheck(const Context& ctx, const update::Checker& checker, const locale::Messages& messages);

}  // namespace korvane::cli

#endif  // KORVANE_CMD_KORVANE_UPDATE_COMMANDS_H_
