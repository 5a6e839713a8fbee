#ifndef KORVANE_CMD_KORVANE_SCAN_H_
#define KORVANE_CMD_KORVANE_SCAN_H_

#include "cmd/korvane/cli.h"
#include "internal/locale/locale.h"
#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "pkg/update/checker.h"

namespace korvane::cli {

// The scan command: the whole road of one scan, from the root command's
// values to the printed findings, the report and the update notice.
Status Run(const Context& ctx, const RootValues& values, const locale::Messages& startup_messages,
           const update::Checker& checker);

}  // namespace korvane::cli

#endif  // KORVANE_CMD_KORVANE_SCAN_H_
