#include "internal/platform/extract/pdf_copy.h"

#include <signal.h>
#include <unistd.h>

#include <bit>
#include <cstring>

#include "internal/platform/extract/pdf.h"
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

process::Limits CopyLimits(std::chrono::seconds time) {
  if (limits::kSanitizerShadowMemory) return {.time = time};
  return {.time = time, .data = limits::kPdfReadMemory};
}

// The bytes that the copy made, or what went wrong, named for the work.
StatusOr<std::string> Answer(StatusOr<process::Forked> forked, std::string_view subject, std::string_view verb,
                             std::chrono::seconds time) {
  const std::string too_large = std::string(subject) + " needs more than " +
                                limits::DescribeBytes(limits::kPdfReadMemory) + " of memory to " + std::string(verb);
  if (!forked && Is(forked.error(), process::kTimedOut)) {
    return Fail(std::string(subject) + " takes longer than " + std::to_string(time.count()) + " s to " +
                std::string(verb));
  }
  if (!forked && Is(forked.error(), process::kOutOfMemory)) return Fail(too_large);
  if (!forked) return Fail(forked.error());
  // poppler's own allocator aborts when memory runs out.
  if (forked->signal == SIGABRT && forked->err.find("Out of memory") != std::string::npos) return Fail(too_large);
  if (forked->signal != 0) return Fail("the PDF reader failed (signal " + std::to_string(forked->signal) + ")");
  if (forked->exit_code != 0)
    return Fail("the PDF reader failed (exit code " + std::to_string(forked->exit_code) + ")");
  // A page's answer holds megabytes: it is taken in place, not copied.
  std::string& out = forked->out;
  if (out.empty()) return Fail("the PDF reader failed (no answer)");
  const bool unworkable = out[0] == kUnworkable;
  out.erase(0, 1);
  if (unworkable) return Fail(std::move(out));
  return std::move(out);
}

}  // namespace

StatusOr<std::string> InBoundedCopy(std::string_view subject, std::string_view verb, std::chrono::seconds time,
                                    const std::function<StatusOr<std::string>()>& work) {
  // Opened here, once for the process: the copy must not open it itself,
  // which may need a temporary file and the clean-up's lock.
  if (Status loaded = PdfFile::LoadReader(); !loaded) return Fail(loaded.error());
  auto forked = process::RunForked(
      "reading the PDF", [&] { return fileio::WriteAll(STDOUT_FILENO, Encoded(work())) == 0 ? 0 : 1; },
      CopyLimits(time));
  return Answer(std::move(forked), subject, verb, time);
}

StatusOr<BoundedCopy> BoundedCopy::Start(std::chrono::seconds time,
                                         std::function<StatusOr<std::string>(std::string_view request)> work) {
  if (Status loaded = PdfFile::LoadReader(); !loaded) return Fail(loaded.error());
  auto server = process::Server::Start(
      "reading the PDF", [work = std::move(work)](std::string_view request) { return Encoded(work(request)); },
      CopyLimits(time));
  if (!server) return Fail(server.error());
  return BoundedCopy(std::move(*server), time);
}

StatusOr<std::string> BoundedCopy::Ask(std::string_view request, std::string_view subject, std::string_view verb) {
  return Answer(server_.Ask(request), subject, verb, time_);
}

void PutNumber(std::string& out, std::uint64_t n) {
  char bytes[sizeof n];
  std::memcpy(bytes, &n, sizeof n);
  out.append(bytes, sizeof n);
}

void PutDouble(std::string& out, double d) { PutNumber(out, std::bit_cast<std::uint64_t>(d)); }

std::optional<std::uint64_t> Decoder::Number() {
  std::uint64_t n = 0;
  if (in_.size() < sizeof n) return std::nullopt;
  std::memcpy(&n, in_.data(), sizeof n);
  in_.remove_prefix(sizeof n);
  return n;
}

std::optional<double> Decoder::Double() {
  const auto n = Number();
  if (!n) return std::nullopt;
  return std::bit_cast<double>(*n);
}

std::optional<std::string> Decoder::Bytes(std::uint64_t size) {
  if (in_.size() < size) return std::nullopt;
  std::string bytes(in_.substr(0, size));
  in_.remove_prefix(size);
  return bytes;
}

}  // namespace korvane::extract
