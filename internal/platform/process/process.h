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
#include "internal/platform/limits/limits.h"

// Child processes run from an argument vector, never through a shell.
namespace korvane::process {

struct Outcome {
  int exit_code = 0;
  std::string out;  // what the child wrote to standard output
  std::string err;  // and the first limits::kProgramMessageBytes of its standard error
};

struct Limits {
  std::chrono::milliseconds time{0};  // a child that runs longer is killed
  // The child's address space (RLIMIT_AS) in bytes; 0 for no limit of our
  // own. A child never gets more than the limit this process inherited.
  std::uint64_t address_space = 0;
  // The child's data (RLIMIT_DATA: heap and private writable mappings) in
  // bytes; 0 for no limit of our own. Unlike the address space it leaves
  // out what memory allocators and threads only reserve. Never more than
  // the limit this process inherited either.
  std::uint64_t data = 0;
  // What is read of the child's standard output, at most: a child that
  // writes more is killed, and the call fails with an error that Is
  // kOutputTooLarge. Of its standard error the first
  // limits::kProgramMessageBytes are kept, and the rest is read and
  // dropped.
  std::uint64_t output = limits::kProgramMessageBytes;
};

// The data limit that a child gets for a Limits::data of `bytes`: the
// smaller of it and the limit this process inherited.
std::uint64_t DataLimitFor(std::uint64_t bytes);

// The identity of the failure of a child that outlived its time limit.
extern const Error kTimedOut;
// The identity of the failure of a helper (RunHelper, Server) in which an
// allocation failed.
extern const Error kOutOfMemory;
// The identity of the failure of a child that wrote more than its
// Limits::output.
extern const Error kOutputTooLarge;

// The full path of `program` found on PATH (an executable regular file), or
// none.
std::optional<std::string> FindProgram(const std::string& program);

// Runs argv[0] (looked up in PATH when it holds no slash) with `argv`,
// feeding `input` to its standard input and collecting both output streams.
// The child leads a process group of its own, which is killed when the
// time limit is up and when the program is interrupted; the child dies
// with this process too (SIGKILL as its parent-death signal), also when
// that is killed outright, and holds no descriptor but its three pipes.
// Fails when the program cannot be started (naming the step and the
// system's reason), times out (an error that Is kTimedOut), writes more
// than its bound (kOutputTooLarge) or dies by a signal; a non-zero exit
// code is not a failure here but is reported in the outcome. The child
// inherits this process's environment, with each "NAME=value" entry of
// `environment` in place of the variable of that name.
StatusOr<Outcome> Run(const std::vector<std::string>& argv, std::string_view input, const Limits& limits,
                      const std::vector<std::string>& environment = {});

// Work that this program does for itself in a helper: the program started
// anew (/proc/self/exe) in a hidden mode, for work in our own code or a
// library that a hostile input can keep busy without bound. A helper starts
// with one thread and none of this process's state (no lock, no thread, no
// memory), with the children's bounds of Run, no way to gain privileges,
// no descriptor but its three pipes, and, where the kernel has Landlock,
// no right to make, change or remove any file. It answers requests, one
// after another, until its standard input ends. Define each at namespace
// scope, under a name of its own: the helper finds its work by the name.
class HelperWork {
 public:
  using Answer = std::function<std::string(std::string_view request)>;
  // `prepare`, when given, runs in the helper once, before its write access
  // is taken away: for what the work opens first (a library it loads).
  HelperWork(std::string name, Answer answer, std::function<void()> prepare = {});
  HelperWork(const HelperWork&) = delete;
  HelperWork& operator=(const HelperWork&) = delete;

  const std::string& name() const { return name_; }

 private:
  friend std::optional<int> RunAsHelper(int argc, char** argv);
  std::string name_;
  Answer answer_;
  std::function<void()> prepare_;
};

// When this process was started as a helper, does the work it was started
// for and gives the exit code to end with; otherwise none. Call it first
// in the main function of every program that starts helpers (the program,
// the test programs), before anything else runs.
std::optional<int> RunAsHelper(int argc, char** argv);

// How a helper answered, or how it ended instead.
struct HelperOutcome {
  int exit_code = 0;
  int signal = 0;   // the signal that ended it; 0 when it exited
  std::string out;  // its answer (exit code and signal 0), else empty
  std::string err;  // the first limits::kProgramMessageBytes of its standard error
};

// A helper that answers requests one after another, for work that repeats
// (page after page): one helper serves them all.
class Server {
 public:
  // Starts a helper for `work`, with Run's bounds; the time limit holds for
  // each answer, the output bound for each answer's size. `name` names it
  // in the errors.
  static StatusOr<Server> Start(const std::string& name, const HelperWork& work, const Limits& limits);
  Server(Server&&) noexcept;
  Server& operator=(Server&&) = delete;
  ~Server();  // ends the helper

  // Sends `request` and waits for its answer: the answer as the `out` of
  // an outcome whose exit code is 0; when the helper ended instead, how it
  // ended (it then answers no more). Fails with errors that Is kTimedOut
  // and kOutputTooLarge (the helper is then killed), and kOutOfMemory when
  // an allocation failed in it.
  StatusOr<HelperOutcome> Ask(std::string_view request);

 private:
  struct Copy;
  explicit Server(std::unique_ptr<Copy> copy);
  std::unique_ptr<Copy> copy_;
};

// Starts a helper for `work`, asks it `request` and ends it: as a Server
// that answers once.
StatusOr<HelperOutcome> RunHelper(const std::string& name, const HelperWork& work, std::string_view request,
                                  const Limits& limits);

}  // namespace korvane::process

#endif  // KORVANE_INTERNAL_PLATFORM_PROCESS_PROCESS_H_
