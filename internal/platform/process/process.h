#ifndef KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_
#define KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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
  // The child's data (RLIMIT_DATA: heap and private writable mappings) in
  // bytes; 0 for no limit. Unlike the address space it leaves out what
  // memory allocators and threads only reserve, so it suits a copy of this
  // process (RunForked), which inherits all that this one reserved. A copy
  // may take this much beyond the data it inherits, however much this
  // process holds when it forks.
  std::uint64_t data = 0;
};

// The identity of the failure of a child that outlived its time limit.
extern const Error kTimedOut;
// The identity of the failure of a forked copy (RunForked) in which an
// allocation failed.
extern const Error kOutOfMemory;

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

// What a forked copy (RunForked) did.
struct Forked {
  int exit_code = 0;
  int signal = 0;   // the signal that ended it; 0 when it exited
  std::string out;  // everything it wrote to standard output
  std::string err;  // and to standard error
};

// Runs `work` in a forked copy of this process, for work in our own code
// or a library that a hostile input can keep busy without bound: the copy
// gets the child's bounds of Run (process group, death with this process,
// time and address-space limits), empty standard input, and standard
// output and error into pipes, which are collected; it exits with `work`'s
// result. The copy holds only the calling thread, so `work` must take no
// lock that another thread may hold (no log record, no terminal output);
// it may start threads of its own. Fails as Run does, and with an error
// that Is kOutOfMemory when an allocation failed in the copy; `name` names
// the work in the errors.
StatusOr<Forked> RunForked(const std::string& name, const std::function<int()>& work, const Limits& limits);

// A forked copy that answers requests one after another, for such work
// when it repeats (page after page). Each copy costs this process a copy
// of every page of memory that it writes while the copy lives: one copy
// made while this process is small costs far less than one per request.
class Server {
 public:
  // Starts the copy with RunForked's bounds; the time limit holds for each
  // answer. `answer` makes the answer to a request in the copy, under the
  // same rules as RunForked's `work`.
  static StatusOr<Server> Start(const std::string& name, std::function<std::string(std::string_view request)> answer,
                                const Limits& limits);
  Server(Server&&) noexcept;
  Server& operator=(Server&&) = delete;
  ~Server();  // ends the copy

  // Sends `request` and waits for its answer: the answer as the `out` of a
  // Forked whose exit code is 0; when the copy ended instead, how it ended
  // (it then answers no more). Fails as RunForked does, with errors that Is
  // kTimedOut (the copy is then killed) and kOutOfMemory.
  StatusOr<Forked> Ask(std::string_view request);

 private:
  struct Copy;
  explicit Server(std::unique_ptr<Copy> copy);
  std::unique_ptr<Copy> copy_;
};

// Holds off every fork of this layer while it lives, for work on a thread
// of its own that a fork must not cut through: the child would find the
// locks that the work holds inside libraries taken for ever (the memory
// allocator's under ThreadSanitizer). Forks wait, so keep each hold short.
class ForkHold {
 public:
  ForkHold();
  ~ForkHold();
  ForkHold(const ForkHold&) = delete;
  ForkHold& operator=(const ForkHold&) = delete;
};

}  // namespace korvane::process

#endif  // KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_
