/*
 * Chooses and fills user-interface texts: Get picks the German or English record, DetectUILanguage
 * reduces the POSIX locale variables to "de" or "en", and FormatFinding looks up a finding's
 * template, falling back to the English description.
 */
#include "internal/locale/locale.h"

#include <cstdlib>

#include "internal/locale/catalogue.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::locale {
namespace {

// The language part of a POSIX locale name: "de" of "de_CH.UTF-8@euro".
std::string_view LanguagePart(std::string_view name) { return name.substr(0, name.find_first_of("_.@-")); }

// The language code of the locale that governs messages, by the POSIX order
// of precedence; the C/POSIX locale names no language.
StatusOr<std::string> SystemLanguage() {
  // The first variable that is set and non-empty decides, even when it names no language:
  // LC_ALL=POSIX with LANG=de_CH.UTF-8 is an error, not German.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string_view language = LanguagePart(value);
    // LanguagePart keeps the whole name when it has no separator, so "C.UTF-8" gives "C" and "de"
    // gives "de".
    if (language.empty() || language == "C" || language == "POSIX") {
      return Fail("locale " + format::Quote(value) + " names no language");
    }
    return std::string(language);
  }
  return Fail("no locale set in LC_ALL, LC_MESSAGES or LANG");
}

}  // namespace

std::string Messages::FormatFinding(std::string_view key, std::string_view fallback,
                                    std::span<const format::Arg> args) const {
  // The map has no heterogeneous lookup, so the view is copied into a std::string for find.
  auto it = FindingDescriptions.find(std::string(key));
  if (it == FindingDescriptions.end() || it->second.empty()) return std::string(fallback);
  // Without arguments Sprintf is skipped and the template comes back exactly as stored.
  if (args.empty()) return it->second;
  return format::Sprintf(it->second, args);
}

Messages Get(std::string_view language) {
  if (unicode::ToLower(language) == "de") return German();
  return English();
}

std::string DetectUILanguage() {
  StatusOr<std::string> language = SystemLanguage();
  if (!language) {
    slog::Debug("locale detection failed, defaulting to English", {{"error", language.error()}});
    return "en";
  }
  slog::Debug("detected OS language", {{"language", *language}});
  // Only the language part is compared, after lower-casing: "DE_at" gives "de", "deu" gives "en".
  return unicode::ToLower(*language) == "de" ? "de" : "en";
}

}  // namespace korvane::locale
