/*
 * Wraps a real log handler so that records can be parked while holding and written out later by
 * Flush. Every handler made with WithAttrs or WithGroup points at one shared State, which holds
 * the mutex, the held flag and the pending list. Each pending entry keeps the inner handler that
 * received it. SetupLogging wraps a text handler on standard error and installs the result as the
 * default logger.
 */
#include "cmd/korvane/logging.h"

#include <cstdio>

namespace korvane::cli {

DeferredHandler::DeferredHandler(std::shared_ptr<slog::Handler> inner)
    : DeferredHandler(std::move(inner), std::make_shared<State>()) {}

DeferredHandler::DeferredHandler(std::shared_ptr<slog::Handler> inner, std::shared_ptr<State> state)
    : inner_(std::move(inner)), state_(std::move(state)) {}

bool DeferredHandler::Enabled(slog::Level level) const { return inner_->Enabled(level); }

Status DeferredHandler::Handle(const slog::Record& record) {
  // Direct writes happen under the lock too, so that no record can slip in
  // between or before the records that Flush replays.
  std::lock_guard lock(state_->mu);
  if (state_->held) {
    state_->pending.push_back(PendingRecord{inner_, record});
    return {};
  }
  return inner_->Handle(record);
}

std::shared_ptr<slog::Handler> DeferredHandler::WithAttrs(std::vector<slog::Attr> attrs) const {
  // The private constructor passes on state_, so the derived handler holds and flushes together
  // with this one.
  return std::shared_ptr<DeferredHandler>(new DeferredHandler(inner_->WithAttrs(std::move(attrs)), state_));
}

std::shared_ptr<slog::Handler> DeferredHandler::WithGroup(std::string name) const {
  return std::shared_ptr<DeferredHandler>(new DeferredHandler(inner_->WithGroup(std::move(name)), state_));
}

void DeferredHandler::Hold() {
  std::lock_guard lock(state_->mu);
  state_->held = true;
}

void DeferredHandler::Flush() {
  std::lock_guard lock(state_->mu);
  // The flag is cleared before the replay, but the lock stays held throughout, so no Handle call
  // can write in between.
  state_->held = false;
  for (const PendingRecord& p : state_->pending) {
    (void)p.handler->Handle(p.record);  // a record that fails to write is not retried
  }
  // Swapping with an empty vector frees the buffer's memory, which clear would keep.
  std::vector<PendingRecord>().swap(state_->pending);
}

StatusOr<std::shared_ptr<DeferredHandler>> SetupLogging(const config::Config& config,
                                                        const locale::Messages& messages) {
  StatusOr<slog::Level> level = config.SlogLevel();
  // Returns before SetDefault, so an invalid level leaves the previous default logger in place.
  if (!level) return Fail(Wrap(messages.ErrWrapInvalidLogLevel, level.error()));
  auto text = std::make_shared<slog::TextHandler>(stderr, slog::HandlerOptions{.level = *level});
  auto handler = std::make_shared<DeferredHandler>(std::move(text));
  slog::SetDefault(slog::Logger(handler));
  return handler;
}

}  // namespace korvane::cli
