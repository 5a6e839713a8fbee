/*
 * Validates the log-level and locale settings by comparing a trimmed, lower-cased copy with fixed
 * names, while error messages quote the value exactly as given.
 */
#include "internal/config/config.h"

#include "internal/platform/format/format.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::config {
namespace {

// Surrounding white space and letter case carry no meaning in either setting.
std::string Canonical(std::string_view value) { return unicode::ToLower(unicode::TrimSpace(value)); }

}  // namespace

StatusOr<slog::Level> Config::SlogLevel() const {
  std::string level = Canonical(LogLevel);
  // A blank value trims to empty and falls back to warn, the same as "warn" itself.
  if (level.empty() || level == "warn") return slog::Level::kWarn;
  if (level == "debug") return slog::Level::kDebug;
  if (level == "info") return slog::Level::kInfo;
  if (level == "error") return slog::Level::kError;
  return Fail("unknown log level: " + format::Quote(LogLevel) + " (valid: debug, info, warn, error)");
}

StatusOr<std::string> NormalizeLocale(std::string_view value) {
  std::string locale = Canonical(value);
  if (locale.empty()) return "ch";
  // The canonical form is what gets returned, so " CH " yields "ch".
  if (locale == "ch" || locale == "de" || locale == "at") return locale;
  return Fail("unknown locale: " + format::Quote(value) + " (valid: ch, de, at)");
}

}  // namespace korvane::config
