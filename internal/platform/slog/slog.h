#ifndef KORVANE_INTERNAL_PLATFORM_SLOG_SLOG_H_
#define KORVANE_INTERNAL_PLATFORM_SLOG_SLOG_H_

#include <chrono>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "internal/platform/errors/errors.h"

// Structured logging: records of a level, a message and ordered key=value
// attributes, handed to a replaceable handler.
namespace korvane::slog {

enum class Level : int { kDebug = -4, kInfo = 0, kWarn = 4, kError = 8 };

// "DEBUG", "INFO", "WARN", "ERROR", or a neighbour with an offset ("INFO+2").
std::string LevelString(Level level);

using Duration = std::chrono::nanoseconds;
using Time = std::chrono::system_clock::time_point;

// An attribute value.
class Value {
 public:
  using Rep = std::variant<std::string, std::int64_t, std::uint64_t, double, bool, Duration, Time, korvane::Error>;

  Value(std::string v) : rep_(std::move(v)) {}
  Value(std::string_view v) : rep_(std::string(v)) {}
  Value(const char* v) : rep_(std::string(v)) {}
  Value(bool v) : rep_(v) {}
  template <std::signed_integral T>
  Value(T v) : rep_(static_cast<std::int64_t>(v)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) Value(T v) : rep_(static_cast<std::uint64_t>(v)) {}
  Value(double v) : rep_(v) {}
  template <typename R, typename P>
  Value(std::chrono::duration<R, P> v) : rep_(std::chrono::duration_cast<Duration>(v)) {}
  Value(Time v) : rep_(v) {}
  Value(korvane::Error v) : rep_(std::move(v)) {}

  const Rep& rep() const { return rep_; }
  // The value as text, unquoted (errors give their message).
  std::string String() const;

 private:
  Rep rep_;
};

struct Attr {
  std::string key;
  Value value;
};

struct Record {
  Time time;
  Level level;
  std::string message;
  std::vector<Attr> attrs;
};

// The handler contract. Implementations must be safe to call from any thread.
class Handler {
 public:
  virtual ~Handler() = default;
  // Asked before a record is built; false drops the record at once.
  virtual bool Enabled(Level level) const = 0;
  virtual Status Handle(const Record& record) = 0;
  // A handler that adds `attrs` to every record, after earlier ones.
  virtual std::shared_ptr<Handler> WithAttrs(std::vector<Attr> attrs) const = 0;
  // A handler that qualifies the keys of later attributes with `name`.
  virtual std::shared_ptr<Handler> WithGroup(std::string name) const = 0;
};

struct HandlerOptions {
  Level level = Level::kInfo;
};

// Writes one line per record: time=… level=… msg=… key=value …, strings
// quoted when they hold blanks, quotes, '=' or unprintable characters.
// Handlers derived with WithAttrs/WithGroup share the writer and its lock.
class TextHandler : public Handler {
 public:
  TextHandler(std::FILE* out, HandlerOptions options);

  bool Enabled(Level level) const override;
  Status Handle(const Record& record) override;
  std::shared_ptr<Handler> WithAttrs(std::vector<Attr> attrs) const override;
  std::shared_ptr<Handler> WithGroup(std::string name) const override;

  // The line a record gives, with its line feed (exposed for tests).
  std::string FormatLine(const Record& record) const;

 private:
  struct Writer {
    std::FILE* out;
    std::mutex mu;
  };
  std::shared_ptr<Writer> writer_;
  HandlerOptions options_;
  std::string prefix_;     // group qualification for later keys, "a.b."
  std::string preformed_;  // bound attributes, already formatted
};

class Logger {
 public:
  explicit Logger(std::shared_ptr<Handler> handler) : handler_(std::move(handler)) {}

  void Log(Level level, std::string_view msg, std::initializer_list<Attr> attrs = {}) const;
  void Debug(std::string_view msg, std::initializer_list<Attr> attrs = {}) const { Log(Level::kDebug, msg, attrs); }
  void Info(std::string_view msg, std::initializer_list<Attr> attrs = {}) const { Log(Level::kInfo, msg, attrs); }
  void Warn(std::string_view msg, std::initializer_list<Attr> attrs = {}) const { Log(Level::kWarn, msg, attrs); }
  void Error(std::string_view msg, std::initializer_list<Attr> attrs = {}) const { Log(Level::kError, msg, attrs); }
  bool Enabled(Level level) const { return handler_->Enabled(level); }

  Logger With(std::vector<Attr> attrs) const { return Logger(handler_->WithAttrs(std::move(attrs))); }
  Logger WithGroup(std::string name) const { return Logger(handler_->WithGroup(std::move(name))); }
  const std::shared_ptr<Handler>& handler() const { return handler_; }

 private:
  std::shared_ptr<Handler> handler_;
};

// The process-wide default logger. Until SetDefault is called it writes
// info and above as text lines to standard error.
Logger Default();
void SetDefault(Logger logger);

inline void Debug(std::string_view msg, std::initializer_list<Attr> attrs = {}) { Default().Debug(msg, attrs); }
inline void Info(std::string_view msg, std::initializer_list<Attr> attrs = {}) { Default().Info(msg, attrs); }
inline void Warn(std::string_view msg, std::initializer_list<Attr> attrs = {}) { Default().Warn(msg, attrs); }
inline void Error(std::string_view msg, std::initializer_list<Attr> attrs = {}) { Default().Error(msg, attrs); }

}  // namespace korvane::slog

#endif  // KORVANE_INTERNAL_PLATFORM_SLOG_SLOG_H_
