#include "internal/document/pdf/bounded_copy.h"

#include <signal.h>
#include <unistd.h>

#include "internal/document/pdf/pdf.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {
namespace {

// The work's result as it crosses the pipe: a byte that tells whether it is
// the bytes made or the reason that the file cannot be worked on, then
// those.
constexpr char kMade = 'm', kUnworkable = 'u';

std::string Encoded(const StatusOr<std::string>& made) {
  return made ? kMade + *made : kUnworkable + made.error().message();
}

// The memory a helper gets: our bound, or the lower limit this process
// inherited.
std::uint64_t CopyMemory() { return process::DataLimitFor(limits::kPdfReadMemory); }

process::Limits CopyLimits(std::chrono::seconds time) {
  // An answer never holds more than the helper could make.
  if (limits::kSanitizerShadowMemory) return {.time = time, .output = limits::kPdfReadMemory};
  return {.time = time, .data = limits::kPdfReadMemory, .output = limits::kPdfReadMemory};
}

// The bytes that the helper made, or what went wrong, named for the work.
StatusOr<std::string> Answer(StatusOr<process::HelperOutcome> helped, std::string_view subject, std::string_view verb,
                             std::chrono::seconds time) {
  const std::string too_large = std::string(subject) + " needs more than " + limits::DescribeBytes(CopyMemory()) +
                                " of memory to " + std::string(verb);
  if (!helped && Is(helped.error(), process::kTimedOut)) {
    return Fail(std::string(subject) + " takes longer than " + std::to_string(time.count()) + " s to " +
                std::string(verb));
  }
  if (!helped && Is(helped.error(), process::kOutOfMemory)) return Fail(too_large);
  if (!helped) return Fail(helped.error());
  // poppler's own allocator aborts when memory runs out.
  if (helped->signal == SIGABRT && helped->err.find("Out of memory") != std::string::npos) return Fail(too_large);
  if (helped->signal != 0) return Fail("the PDF reader failed (signal " + std::to_string(helped->signal) + ")");
  if (helped->exit_code != 0) {
    return Fail("the PDF reader failed (exit code " + std::to_string(helped->exit_code) + ")");
  }
  // A page's answer holds megabytes: it is taken in place, not copied.
  std::string& out = helped->out;
  if (out.empty()) return Fail("the PDF reader failed (no answer)");
  const bool unworkable = out[0] == kUnworkable;
  out.erase(0, 1);
  if (unworkable) return Fail(std::move(out));
  return std::move(out);
}

}  // namespace

CopyWork::CopyWork(std::string name, std::function<StatusOr<std::string>(std::string_view request)> work)
    : helper_(
          std::move(name), [work = std::move(work)](std::string_view request) { return Encoded(work(request)); },
          // Loaded before the helper loses its write access: the module may
          // need a temporary file.
          [] { (void)PdfFile::LoadReader(); }) {}

StatusOr<std::string> InBoundedCopy(std::string_view subject, std::string_view verb, std::chrono::seconds time,
                                    const CopyWork& work, std::string_view request) {
  return Answer(process::RunHelper("reading the PDF", work.helper_, request, CopyLimits(time)), subject, verb, time);
}

StatusOr<BoundedCopy> BoundedCopy::Start(std::chrono::seconds time, const CopyWork& work) {
  auto server = process::Server::Start("reading the PDF", work.helper_, CopyLimits(time));
  if (!server) return Fail(server.error());
  return BoundedCopy(std::move(*server), time);
}

StatusOr<std::string> BoundedCopy::Ask(std::string_view request, std::string_view subject, std::string_view verb) {
  return Answer(server_.Ask(request), subject, verb, time_);
}

}  // namespace korvane::extract
