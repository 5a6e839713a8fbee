#ifndef KORVANE_CMD_KORVANE_HOLDING_SPINNER_H_
#define KORVANE_CMD_KORVANE_HOLDING_SPINNER_H_

#include <string>
#include <string_view>

#include "cmd/korvane/logging.h"
#include "internal/platform/term/spinner.h"

namespace korvane::cli {

// A spinner during which `log` holds its records, so that no log line tears
// the spinner's line: holding starts before the spinner, and the held
// records are written once its final line stands, or once it has stopped
// without one.
class HoldingSpinner {
 public:
  HoldingSpinner(DeferredHandler& log, std::string text);

  // End the spinner as term::Spinner does, then write the held records.
  void Success(std::string_view text);
  void Fail(std::string_view text);

 private:
  // Holds the log from construction to destruction.
  class Hold {
   public:
    explicit Hold(DeferredHandler& log);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void Flush();

   private:
    DeferredHandler& log_;
  };

  Hold hold_;  // first, so that it outlives the spinner
  term::Spinner spinner_;
};

}  // namespace korvane::cli

#endif  // KORVANE_CMD_KORVANE_HOLDING_SPINNER_H_
