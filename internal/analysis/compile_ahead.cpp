#include "internal/analysis/compile_ahead.h"

#include <atomic>
#include <latch>
#include <system_error>
#include <thread>

#include "internal/platform/process/process.h"
#include "internal/platform/regex/regex.h"

namespace korvane::analysis {

struct CompileAhead::State {
  std::atomic<bool> stop{false};
  std::latch started{1};   // the thread runs the work
  std::latch compiled{1};  // nothing more is compiled
  std::latch leave{1};     // the thread may end
};

CompileAhead::CompileAhead(std::vector<scanner::ScannerPtr> scanners) : state_(std::make_shared<State>()) {
  // Forks must not meet the thread inside the allocator (ThreadSanitizer's
  // loses its locks across a fork): it allocates only under a ForkHold,
  // the constructor returns once it has started, and it waits instead of
  // ending until destruction. Detached, because ThreadSanitizer takes a
  // joinable thread that a fork left behind for one whose id is used twice
  // once the copy starts its own threads.
  try {
    std::thread([state = state_, scanners = std::move(scanners)]() mutable {
      state->started.count_down();
      for (const scanner::ScannerPtr& s : scanners) {
        if (state->stop) break;
        const process::ForkHold hold;
        regex::CompileAhead([&] { s->CompilePatterns(); });
      }
      {
        const process::ForkHold hold;
        scanners = {};
      }
      state->compiled.count_down();
      state->leave.wait();
    }).detach();
  } catch (const std::system_error&) {
    // The scanners compile their patterns themselves.
    state_->started.count_down();
    state_->compiled.count_down();
  }
  state_->started.wait();
}

CompileAhead::~CompileAhead() {
  state_->stop = true;
  state_->compiled.wait();
  state_->leave.count_down();
}

}  // namespace korvane::analysis
