#ifndef KORVANE_CMD_KORVANE_LOGGING_H_
#define KORVANE_CMD_KORVANE_LOGGING_H_

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "internal/config/config.h"
#include "internal/locale/locale.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/slog/slog.h"

namespace korvane::cli {

// A log handler that can hold records while a spinner animates and write
// them out afterwards, in arrival order and unchanged (times included), so
// that log lines never tear a spinner's line. Handlers derived with
// WithAttrs/WithGroup share the hold state: they hold and flush together.
// Safe to use from any thread.
class DeferredHandler : public slog::Handler {
 public:
  // A passing (not holding) handler over `inner`, which really writes.
  explicit DeferredHandler(std::shared_ptr<slog::Handler> inner);

  // The inner handler's answer; holding plays no part in it, so a record
  // below the level is neither written nor held.
  bool Enabled(slog::Level level) const override;
  // Writes through the inner handler at once, or keeps a copy while
  // holding (and then never fails).
  Status Handle(const slog::Record& record) override;
  std::shared_ptr<slog::Handler> WithAttrs(std::vector<slog::Attr> attrs) const override;
  std::shared_ptr<slog::Handler> WithGroup(std::string name) const override;

  // Starts holding; holding already changes nothing.
  void Hold();
  // Stops holding and writes every held record once, through the handler
  // that received it. Write errors are ignored. Without held records it
  // writes nothing.
  void Flush();

 private:
  struct PendingRecord {
    std::shared_ptr<slog::Handler> handler;
    slog::Record record;
  };
  // Shared by a handler and all handlers derived from it.
  struct State {
    std::mutex mu;
    bool held = false;
    std::vector<PendingRecord> pending;
  };

  DeferredHandler(std::shared_ptr<slog::Handler> inner, std::shared_ptr<State> state);

  std::shared_ptr<slog::Handler> inner_;
  std::shared_ptr<State> state_;
};

// Installs, as the process default logger, a DeferredHandler over a text
// handler on standard error with the minimum level of `config`, and returns
// it for Hold and Flush. An invalid level gives "<ErrWrapInvalidLogLevel>:
// <cause>" and installs nothing.
StatusOr<std::shared_ptr<DeferredHandler>> SetupLogging(const config::Config& config, const locale::Messages& messages);

}  // namespace korvane::cli

#endif  // KORVANE_CMD_KORVANE_LOGGING_H_
