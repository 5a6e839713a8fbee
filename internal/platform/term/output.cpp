/*
 * Sends terminal text through one Output at a time. Current returns the Output installed by the
 * latest ScopedOutput, or else a process-wide one on standard output. Write either writes and
 * flushes at once or, while a Batch is active, collects the text in pending_. Collected text goes
 * out when it reaches kBatchSize, at each EndBlock on a terminal, or at EndBatch. Every path takes
 * mu_ and ends in WriteOut, which passes a broken pipe to interrupt::OutputClosed.
 */
#include "internal/platform/term/output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "internal/platform/interrupt/interrupt.h"

namespace korvane::term {
namespace {

bool StdoutIsStyled() { return isatty(STDOUT_FILENO) == 1 && std::getenv("NO_COLOR") == nullptr; }

Output& Stdout() {
  // This function-local static is built on first use, so the terminal and NO_COLOR checks run at
  // that moment.
  static Output out(std::cout, StdoutIsStyled(), STDOUT_FILENO);
  return out;
}

// Null means no ScopedOutput is active.
std::atomic<Output*> current{nullptr};

}  // namespace

// A batch writes once this much has collected.
constexpr std::size_t kBatchSize = 64 << 10;

Output::Output(std::ostream& stream, bool styled, int fd)
    : stream_(stream), styled_(styled), fd_(fd), terminal_(fd >= 0 && isatty(fd) == 1) {}

void Output::Write(std::string_view text) {
  std::lock_guard lock(mu_);
  if (!batched_) {
    WriteOut(text);
    return;
  }
  pending_.append(text);
  // With 1000-byte pieces the 66th append reaches 66000, which is at least 65536, and everything
  // collected is written.
  if (pending_.size() >= kBatchSize) {
    WriteOut(pending_);
    pending_.clear();
  }
}

void Output::WriteOut(std::string_view text) {
  // errno is cleared so that an EPIPE left over from an earlier call is not taken for this write's
  // failure.
  errno = 0;
  stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
  stream_.flush();
  // Nobody reads any more (korvane x.pdf | head -1): the run ends here.
  if (!stream_ && errno == EPIPE) interrupt::OutputClosed();
  stream_.clear();  // a failed write must not silence later ones
}

void Output::BeginBatch() {
  std::lock_guard lock(mu_);
  batched_ = true;
}

void Output::EndBlock() {
  std::lock_guard lock(mu_);
  // Off a terminal, EndBlock does nothing, so files and pipes get only large pieces.
  if (!terminal_ || pending_.empty()) return;
  WriteOut(pending_);
  pending_.clear();
}

void Output::EndBatch() {
  std::lock_guard lock(mu_);
  batched_ = false;
  if (pending_.empty()) return;
  WriteOut(pending_);
  // Swapping with an empty string also frees the capacity, which clear would keep.
  std::string().swap(pending_);
}

int Output::columns() const {
  winsize size{};
  // Returns 0 when there is no descriptor or the ioctl fails, as it does when fd_ is not a
  // terminal.
  if (fd_ < 0 || ioctl(fd_, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

Output& Current() {
  Output* out = current.load();
  return out != nullptr ? *out : Stdout();
}

// exchange keeps the replaced output so each destructor can restore it; nested scopes undo in
// reverse order.
ScopedOutput::ScopedOutput(Output& out) : previous_(current.exchange(&out)) {}

ScopedOutput::~ScopedOutput() { current.store(previous_); }

void Print(std::string_view text) { Current().Write(text); }

Batch::Batch() : out_(Current()) { out_.BeginBatch(); }

Batch::~Batch() { out_.EndBatch(); }

void Batch::EndBlock() { out_.EndBlock(); }

}  // namespace korvane::term
