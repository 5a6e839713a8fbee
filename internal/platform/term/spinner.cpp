#include "internal/platform/term/spinner.h"

#include <array>
#include <chrono>
#include <system_error>

#include "internal/platform/term/style.h"
#include "internal/platform/term/width.h"

namespace korvane::term {
namespace {

constexpr std::array<std::string_view, 10> kFrames = {"⠋", "⠙", "⠹", "⠸", "⠼", "⠴", "⠦", "⠧", "⠇", "⠏"};
constexpr auto kFrameInterval = std::chrono::milliseconds(80);
// Carriage return and "erase the whole line".
constexpr std::string_view kClearLine = "\r\x1b[2K";

}  // namespace

Spinner::Spinner(std::string text) : out_(Current()), text_(std::move(text)) {
  if (!out_.styled()) return;
  try {
    thread_ = std::jthread([this](const std::stop_token& stop) { Animate(stop); });
  } catch (const std::system_error&) {
    // No thread to be had: the final line comes all the same.
  }
}

Spinner::~Spinner() { Stop(); }

void Spinner::Animate(const std::stop_token& stop) {
  const Style frame_style("36");
  std::unique_lock lock(mu_);
  for (std::size_t i = 0; !stop.stop_requested(); ++i) {
    // A line that wraps could not be redrawn in place, so the text is cut
    // to what fits beside the frame.
    const int columns = out_.columns();
    const std::string text = columns > 2 ? FitWidth(text_, columns - 3) : text_;
    out_.Write(std::string(kClearLine) + frame_style.Render(kFrames[i % kFrames.size()], true) + " " + text);
    wake_.wait_for(lock, stop, kFrameInterval, [] { return false; });
  }
}

bool Spinner::Stop() {
  {
    std::lock_guard lock(mu_);
    if (ended_) return false;
    ended_ = true;
  }
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
    out_.Write(kClearLine);
  }
  return true;
}

void Spinner::End(Prefix prefix, std::string_view text) {
  if (Stop()) out_.Write(PrefixLine(prefix, text, out_.styled()));
}

void Spinner::Success(std::string_view text) { End(Prefix::kSuccess, text); }
void Spinner::Fail(std::string_view text) { End(Prefix::kError, text); }

}  // namespace korvane::term
