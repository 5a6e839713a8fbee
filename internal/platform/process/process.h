#ifndef KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_
#define KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_

#include <chrono>
#include <cstdint>
#include <optional>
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

struct Limits {
  std::chrono::milliseconds time{0};  // a child that runs longer is killed
  // The child's address space (RLIMIT_AS) in bytes; 0 for no limit.
  std::uint64_t address_space = 0;
};

// The identity of the failure of a child that outlived its time limit.
extern const Error kTimedOut;

// The full path of `program` found on PATH (an executable regular file), or
// none.
std::optional<std::string> FindProgram(const std::string& program);

// Runs argv[0] (looked up in PATH when it holds no slash) with `argv`,
// feeding `input` to its standard input and collecting both output streams.
// The child leads a process group of its own, which is killed when the
// time limit is up and when the program is interrupted; the child dies
// with this process too (SIGKILL as its parent-death signal), also when
// that is killed outright. Fails when the program cannot be started, times
// out (an error that Is kTimedOut) or dies by a signal; a non-zero exit
// code is not a failure here but is reported in the outcome. The child
// inherits this process's environment, with each "NAME=value" entry of
// `environment` in place of the variable of that name.
StatusOr<Outcome> Run(const std::vector<std::string>& argv, std::string_view input, const Limits& limits,
                      const std::vector<std::string>& environment = {});

}  // namespace korvane::process

#endif  // KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_
