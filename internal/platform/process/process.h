#ifndef KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_
#define KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/errors/errors.h"

// Child processes run from an argument vector, never through a shell.
namespace korvane::process {

struct Outcome {
  int exit_code = 0;
  std::string out;  // everything the child wrote to standard output
  std::string err;  // and to standard error
};

// Runs argv[0] (looked up in PATH when it holds no slash) with `argv`,
// feeding `input` to its standard input and collecting both output streams.
// A child that has not ended within `timeout` is killed. Fails when the
// program cannot be started, times out or dies by a signal; a non-zero exit
// code is not a failure here but is reported in the outcome.
Result<Outcome> Run(const std::vector<std::string>& argv, std::string_view input, std::chrono::milliseconds timeout);

}  // namespace korvane::process

#endif  // KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_
