#ifndef KORVANE_INTERNAL_DOCUMENT_OFFICE_PROGRAMS_H_
#define KORVANE_INTERNAL_DOCUMENT_OFFICE_PROGRAMS_H_

#include <string>
#include <vector>

#include "internal/platform/errors/errors.h"
#include "internal/platform/process/process.h"

// The helper programs the facility runs (pandoc, LibreOffice).
namespace korvane::extract {

// Runs argv[0] with exactly these arguments (no shell, nothing on standard
// input) under `limits` and returns its standard output. Fails when it
// cannot start, outlives its time limit, or exits with a non-zero status
// (then with ProgramFailed).
StatusOr<std::string> RunProgram(const std::vector<std::string>& argv, const process::Limits& limits);

// "NAME failed (exit status N)", with the first line of its standard error
// when it wrote one.
Error ProgramFailed(const std::string& name, const process::Outcome& outcome);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OFFICE_PROGRAMS_H_
