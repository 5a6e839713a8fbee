#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_PROGRAMS_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_PROGRAMS_H_

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "internal/platform/errors/errors.h"

// The helper programs the facility runs (pandoc, LibreOffice).
namespace korvane::extract {

// The full path of `program` found on PATH, or none.
std::optional<std::string> FindProgram(const std::string& program);

// Runs argv[0] with exactly these arguments (no shell, nothing on standard
// input) and returns its standard output. Fails when it cannot start,
// outlives `time_limit`, or exits with a non-zero status; that error
// carries the first line of its standard error.
Result<std::string> RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_PROGRAMS_H_
