/*
 * Turns attribute values and levels into text and keeps the process-wide default logger.
 * Logger::Log checks the handler's level before building a Record and then passes it on. The
 * default sits in a holder that is never destroyed, whose mutex guards both reading and replacing
 * it. Default hands out a copy that shares the handler.
 */
#include "internal/platform/slog/slog.h"

#include "internal/platform/format/format.h"

namespace korvane::slog {
namespace {

std::string DurationString(Duration d) {
  // Go-style: "1.5s", "250ms", "3m2s", "0s".
  std::int64_t ns = d.count();
  if (ns == 0) return "0s";
  std::string sign = ns < 0 ? "-" : "";
  // Negates as -(ns+1)+1 in unsigned arithmetic, so the most negative count does not overflow.
  std::uint64_t u = ns < 0 ? static_cast<std::uint64_t>(-(ns + 1)) + 1 : static_cast<std::uint64_t>(ns);
  auto frac = [](std::uint64_t v, std::uint64_t unit, const char* suffix) {
    std::string s = std::to_string(v / unit);
    std::uint64_t rest = v % unit;
    if (rest != 0) {
      // Adding unit before printing keeps the leading zeros: rest 5 with unit 1000000 gives
      // "1000005", then "000005", so 1000005ns prints 1.000005ms.
      std::string digits = std::to_string(rest + unit).substr(1);
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
      s += "." + digits;
    }
    return s + suffix;
  };
  if (u < 1000) return sign + std::to_string(u) + "ns";
  if (u < 1000000) return sign + frac(u, 1000, "µs");
  if (u < 1000000000) return sign + frac(u, 1000000, "ms");
  // From one second up, whole hours and minutes are split off and the rest is seconds with a
  // fraction: 1500ms gives 1.5s, and 182s gives 3m2s.
  std::uint64_t secs = u / 1000000000, sub = u % 1000000000;
  std::uint64_t h = secs / 3600, m = (secs / 60) % 60, s = secs % 60;
  std::string out = sign;
  if (h > 0) out += std::to_string(h) + "h";
  if (h > 0 || m > 0) out += std::to_string(m) + "m";
  out += frac(s * 1000000000 + sub, 1000000000, "s");
  return out;
}

std::string TimeString(Time t);

struct DefaultHolder {
  std::mutex mu;
  Logger logger{std::make_shared<TextHandler>(stderr, HandlerOptions{Level::kInfo})};
};

DefaultHolder& Holder() {
  static DefaultHolder* holder = new DefaultHolder();  // never destroyed: used until exit
  return *holder;
}

}  // namespace

std::string LevelString(Level level) {
  auto name = [](const char* base, int delta) {
    std::string s = base;
    if (delta > 0) s += '+';
    if (delta != 0) s += std::to_string(delta);
    return s;
  };
  int v = static_cast<int>(level);
  // Each name takes its offset from its base level: -6 gives DEBUG-2, 2 gives INFO+2 and 12 gives
  // ERROR+4. INFO uses v itself because kInfo is 0.
  if (v < static_cast<int>(Level::kInfo)) return name("DEBUG", v - static_cast<int>(Level::kDebug));
  if (v < static_cast<int>(Level::kWarn)) return name("INFO", v);
  if (v < static_cast<int>(Level::kError)) return name("WARN", v - static_cast<int>(Level::kWarn));
  return name("ERROR", v - static_cast<int>(Level::kError));
}

std::string Value::String() const {
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(std::uint64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return format::FormatFloat(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(Duration v) const { return DurationString(v); }
    std::string operator()(Time v) const { return TimeString(v); }
    std::string operator()(const korvane::Error& e) const { return e.message(); }
  };
  return std::visit(Visitor{}, rep_);
}

void Logger::Log(Level level, std::string_view msg, std::initializer_list<Attr> attrs) const {
  // A disabled level returns before the clock is read or the attributes are copied; the Status
  // from Handle is dropped.
  if (!handler_->Enabled(level)) return;
  Record record{std::chrono::system_clock::now(), level, std::string(msg), std::vector<Attr>(attrs)};
  (void)handler_->Handle(record);
}

Logger Default() {
  DefaultHolder& h = Holder();
  std::lock_guard lock(h.mu);
  // Returned by value, so a caller keeps its handler alive even if SetDefault replaces the default
  // in the meantime.
  return h.logger;
}

void SetDefault(Logger logger) {
  DefaultHolder& h = Holder();
  std::lock_guard lock(h.mu);
  h.logger = std::move(logger);
}

namespace {

std::string TimeString(Time t) {
  // RFC 3339 with milliseconds in local time, like the text handler's
  // time key.
  auto secs = std::chrono::time_point_cast<std::chrono::seconds>(t);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - secs).count();
  // Truncation toward zero leaves a negative remainder before the epoch; this brings the printed
  // field into 0..999.
  if (ms < 0) ms += 1000;
  std::time_t tt = std::chrono::system_clock::to_time_t(secs);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  // tm_gmtoff is seconds east of UTC: -19800 prints -05:30, and 0 prints Z.
  long off = tm.tm_gmtoff;
  char zone[48];
  if (off == 0) {
    std::snprintf(zone, sizeof zone, "Z");
  } else {
    char sign = off < 0 ? '-' : '+';
    if (off < 0) off = -off;
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", sign, off / 3600, (off / 60) % 60);
  }
  char millis[8];
  std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(ms));
  return std::string(buf) + millis + zone;
}

}  // namespace

}  // namespace korvane::slog
