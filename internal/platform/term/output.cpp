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
  static Output out(std::cout, StdoutIsStyled(), STDOUT_FILENO);
  return out;
}

std::atomic<Output*> current{nullptr};

}  // namespace

void Output::Write(std::string_view text) {
  std::lock_guard lock(mu_);
  errno = 0;
  stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
  stream_.flush();
  // Nobody reads any more (korvane x.pdf | head -1): the run ends here.
  if (!stream_ && errno == EPIPE) interrupt::OutputClosed();
  stream_.clear();  // a failed write must not silence later ones
}

int Output::columns() const {
  winsize size{};
  if (fd_ < 0 || ioctl(fd_, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

Output& Current() {
  Output* out = current.load();
  return out != nullptr ? *out : Stdout();
}

ScopedOutput::ScopedOutput(Output& out) : previous_(current.exchange(&out)) {}

ScopedOutput::~ScopedOutput() { current.store(previous_); }

void Print(std::string_view text) { Current().Write(text); }

}  // namespace korvane::term
