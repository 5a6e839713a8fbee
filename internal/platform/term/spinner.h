#ifndef KORVANE_INTERNAL_PLATFORM_TERM_SPINNER_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_SPINNER_H_

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "internal/platform/term/output.h"
#include "internal/platform/term/printers.h"

namespace korvane::term {

// A line that shows work in progress. On a styled output it animates on a
// thread of its own until Success or Fail replaces it with one final line;
// on a plain output only that final line is written, so piped output holds
// one line per spinner.
class Spinner {
 public:
  // Starts at once on the current output.
  explicit Spinner(std::string text);
  // A spinner that was not ended stops without a final line.
  ~Spinner();
  Spinner(const Spinner&) = delete;
  Spinner& operator=(const Spinner&) = delete;

  // Ends with a "SUCCESS" or " ERROR " line holding `text`. Only the first
  // call of either writes anything.
  void Success(std::string_view text);
  void Fail(std::string_view text);

 private:
  void Animate(const std::stop_token& stop);
  // Stops the animation and clears its line; false when already ended.
  bool Stop();
  void End(Prefix prefix, std::string_view text);

  Output& out_;
  const std::string text_;
  std::mutex mu_;
  std::condition_variable_any wake_;
  bool ended_ = false;
  std::jthread thread_;  // last: it starts after every other member exists
};

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_SPINNER_H_
