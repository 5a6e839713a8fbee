/*
 * Tests the parsers of the log-level and locale settings. Values are accepted regardless of
 * surrounding white space and letter case, blank input maps to the default, and anything else is
 * rejected with a message that quotes the input unchanged.
 */
#include "internal/config/config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvane::config {
namespace {

TEST(SlogLevelTest, AcceptedValues) {
  struct Case {
    std::string value;
    slog::Level want;
  };
  // Trimming covers Unicode spaces such as no-break and ideographic space as well as ASCII ones,
  // and blank values give warn.
  const Case cases[] = {
      {"debug", slog::Level::kDebug}, {"  DEBUG  ", slog::Level::kDebug},       {"Info", slog::Level::kInfo},
      {"warn", slog::Level::kWarn},   {"\tError\n", slog::Level::kError},       {"", slog::Level::kWarn},
      {"   ", slog::Level::kWarn},    {"\u00a0warn\u3000", slog::Level::kWarn},
  };
  for (const Case& c : cases) {
    Config config;
    config.LogLevel = c.value;
    StatusOr<slog::Level> level = config.SlogLevel();
    ASSERT_TRUE(level.has_value()) << '"' << c.value << "\": " << level.error().message();
    EXPECT_EQ(*level, c.want) << '"' << c.value << '"';
  }
}

TEST(SlogLevelTest, RejectedValuesAreQuotedAsWritten) {
  struct Case {
    std::string value;
    std::string message;
  };
  // Only exact names count, so " Warning " is rejected; the quoted value escapes embedded quotes
  // and tabs as shown.
  const Case cases[] = {
      {"warning", "unknown log level: \"warning\" (valid: debug, info, warn, error)"},
      {" Warning ", "unknown log level: \" Warning \" (valid: debug, info, warn, error)"},
      {"de\"bug\t", "unknown log level: \"de\\\"bug\\t\" (valid: debug, info, warn, error)"},
      {"4", "unknown log level: \"4\" (valid: debug, info, warn, error)"},
  };
  for (const Case& c : cases) {
    Config config;
    config.LogLevel = c.value;
    StatusOr<slog::Level> level = config.SlogLevel();
    ASSERT_FALSE(level.has_value()) << c.value;
    EXPECT_EQ(level.error().message(), c.message);
  }
}

TEST(NormalizeLocaleTest, Table) {
  struct Case {
    std::string value;
    std::optional<std::string> want;  // nullopt: rejected
  };
  // Only the ends are trimmed, so "c h" keeps its inner space and fails, and a region-qualified
  // code such as "de-CH" is not reduced to its language.
  const Case cases[] = {
      {"ch", "ch"},
      {"CH", "ch"},
      {"\tat", "at"},
      {"De ", "de"},
      {"", "ch"},
      {"  ", "ch"},
      {"de-CH", std::nullopt},
      {"fr", std::nullopt},
      {"c h", std::nullopt},
  };
  for (const Case& c : cases) {
    StatusOr<std::string> locale = NormalizeLocale(c.value);
    if (c.want) {
      ASSERT_TRUE(locale.has_value()) << c.value;
      EXPECT_EQ(*locale, *c.want) << c.value;
    } else {
      ASSERT_FALSE(locale.has_value()) << c.value;
      EXPECT_EQ(locale.error().message(), "unknown locale: \"" + c.value + "\" (valid: ch, de, at)");
    }
  }
}

TEST(NormalizeLocaleTest, ErrorQuotesTheValueAsPassed) {
  // The newline appears escaped as \n in the message, and the original case and leading space are
  // kept.
  StatusOr<std::string> locale = NormalizeLocale(" De-CH\n");
  ASSERT_FALSE(locale.has_value());
  EXPECT_EQ(locale.error().message(), "unknown locale: \" De-CH\\n\" (valid: ch, de, at)");
}

}  // namespace
}  // namespace korvane::config
