#ifndef KORVANE_INTERNAL_PLATFORM_EXTRACT_PROCESS_H_
#define KORVANE_INTERNAL_PLATFORM_EXTRACT_PROCESS_H_

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "internal/platform/errors/errors.h"

namespace korvane::extract {

// The full path of `program` found on PATH, or none.
std::optional<std::string> FindProgram(const std::string& program);

// Runs argv[0] (looked up on PATH) with exactly these arguments, no shell,
// standard input from /dev/null, and returns what it wrote to standard
// output. Fails when it cannot start, outlives `time_limit` (it and its
// process group are killed), writes more than `max_output` bytes, or exits
// with a non-zero status; the error then carries the first line of its
// standard error.
Result<std::string> RunProgram(const std::vector<std::string>& argv,
                               std::chrono::milliseconds time_limit,
                               std::size_t max_output = std::size_t{256} << 20);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_PLATFORM_EXTRACT_PROCESS_H_
