#ifndef KORVANE_INTERNAL_DOCUMENT_TESTING_LOG_CAPTURE_H_
#define KORVANE_INTERNAL_DOCUMENT_TESTING_LOG_CAPTURE_H_

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "internal/platform/slog/slog.h"

namespace korvane::extract::testing {

// Installs itself as the default logger's handler for its lifetime and
// keeps every record as "LEVEL message key=value ...".
class LogCapture : public slog::Handler {
 public:
  static std::shared_ptr<LogCapture> Install() {
    auto capture = std::shared_ptr<LogCapture>(new LogCapture);
    capture->previous_ = slog::Default().handler();
    slog::SetDefault(slog::Logger(capture));
    return capture;
  }
  ~LogCapture() override = default;
  void Uninstall() { slog::SetDefault(slog::Logger(previous_)); }

  bool Enabled(slog::Level) const override { return true; }
  Status Handle(const slog::Record& r) override {
    std::string line = slog::LevelString(r.level) + " " + r.message;
    for (const slog::Attr& a : r.attrs) line += " " + a.key + "=" + a.value.String();
    std::lock_guard lock(mu_);
    lines_.push_back(line);
    return {};
  }
  // Intake logs through the default logger only; derived loggers are unused.
  std::shared_ptr<slog::Handler> WithAttrs(std::vector<slog::Attr>) const override { return nullptr; }
  std::shared_ptr<slog::Handler> WithGroup(std::string) const override { return nullptr; }

  std::vector<std::string> lines() const {
    std::lock_guard lock(mu_);
    return lines_;
  }

 private:
  LogCapture() = default;
  std::shared_ptr<slog::Handler> previous_;
  mutable std::mutex mu_;
  std::vector<std::string> lines_;
};

// Captures records for one test.
class ScopedLogCapture {
 public:
  ScopedLogCapture() : capture_(LogCapture::Install()) {}
  ~ScopedLogCapture() { capture_->Uninstall(); }
  std::vector<std::string> lines() const { return capture_->lines(); }

 private:
  std::shared_ptr<LogCapture> capture_;
};

}  // namespace korvane::extract::testing

#endif  // KORVANE_INTERNAL_DOCUMENT_TESTING_LOG_CAPTURE_H_
