#ifndef KORVANE_INTERNAL_CONFIG_CONFIG_H_
#define KORVANE_INTERNAL_CONFIG_CONFIG_H_

#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/errors/errors.h"
#include "internal/platform/slog/slog.h"

// The settings of one scan and their validation.
namespace korvane::config {

struct Config {
  // The document to scan, as the user wrote it.
  std::string DocumentPath;
  // Scanner IDs or rule IDs to disable.
  std::vector<std::string> Disabled;
  // Where to write the PDF report; empty means no report.
  std::string ReportPath;
  // Document language code: OCR language and scanner selector, kept as given.
  std::string Language;
  // Target region, one of "ch", "de", "at" (see NormalizeLocale).
  std::string Locale;
  bool ForceOCR = false;
  bool Verbose = false;
  // The log level as the user wrote it; read it through SlogLevel.
  std::string LogLevel;

  // LogLevel trimmed and lower-cased: "debug", "info", "warn", "error", or
  // empty for warn. Any other value is an error that quotes LogLevel as
  // stored.
  StatusOr<slog::Level> SlogLevel() const;
};

// The region trimmed and lower-cased: "ch", "de" or "at", with an empty
// value meaning "ch". Any other value is an error that quotes `value` as
// passed in.
StatusOr<std::string> NormalizeLocale(std::string_view value);

}  // namespace korvane::config

#endif  // KORVANE_INTERNAL_CONFIG_CONFIG_H_
