/*
 * Checks the text handler's line format, level names, level filtering, bound attributes and
 * groups, and replacing the default logger. Handlers write to a temporary file that ReadAll reads
 * back. AfterTime cuts off the time key, so whole lines can be compared.
 */
#include "internal/platform/slog/slog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace korvane::slog {
namespace {

std::string ReadAll(std::FILE* f) {
  // The handler writes through this same FILE, so buffered output is flushed and the position
  // rewound before reading from the start.
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// The line after the time key, which varies.
std::string AfterTime(const std::string& line) { return line.substr(line.find(" level=") + 1); }

TEST(LevelTest, Names) {
  EXPECT_EQ(LevelString(Level::kDebug), "DEBUG");
  EXPECT_EQ(LevelString(Level::kInfo), "INFO");
  EXPECT_EQ(LevelString(Level::kWarn), "WARN");
  EXPECT_EQ(LevelString(Level::kError), "ERROR");
  EXPECT_EQ(LevelString(static_cast<Level>(2)), "INFO+2");
  EXPECT_EQ(LevelString(static_cast<Level>(-6)), "DEBUG-2");
  EXPECT_EQ(LevelString(static_cast<Level>(12)), "ERROR+4");
}

TEST(TextHandlerTest, QuotesOnlyWhereNeeded) {
  TextHandler h(stderr, {});
  Record r{std::chrono::system_clock::now(),
           Level::kWarn,
           "scanner failed",
           {{"scanner", "em-dash"},
            {"error", korvane::Error("boom: x=1")},
            {"count", 3},
            {"empty", ""},
            {"ok", true},
            {"ratio", 0.5},
            {"took", std::chrono::milliseconds(1500)},
            {"path", "Grüße/ä b.pdf"}}};
  // Only values with a blank, quote or '=' are quoted, and the empty string as well; the error
  // prints its message, and 1500ms prints 1.5s.
  EXPECT_EQ(AfterTime(h.FormatLine(r)),
            "level=WARN msg=\"scanner failed\" scanner=em-dash error=\"boom: x=1\" count=3 "
            "empty=\"\" ok=true ratio=0.5 took=1.5s path=\"Grüße/ä b.pdf\"\n");
}

TEST(TextHandlerTest, TimeIsRfc3339WithMilliseconds) {
  TextHandler h(stderr, {});
  Record r{std::chrono::system_clock::now(), Level::kInfo, "x", {}};
  std::string line = h.FormatLine(r);
  ASSERT_EQ(line.rfind("time=", 0), 0u);
  std::string stamp = line.substr(5, line.find(' ') - 5);
  // 2026-12-16T07:18:56.123 followed by a zone
  ASSERT_GE(stamp.size(), 24u) << stamp;
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp[19], '.');
}

TEST(TextHandlerTest, BoundAttrsAndGroups) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  auto base = std::make_shared<TextHandler>(f, HandlerOptions{Level::kDebug});
  Logger logger(base);
  // run is bound before the group, so it stays unqualified; findings comes after the group and
  // becomes scan.findings.
  logger.With({{"run", 1}}).WithGroup("scan").Info("done", {{"findings", 2}});
  // The base logger is untouched by the derived handlers, and at debug level it writes this
  // record.
  logger.Debug("plain");
  std::string out = ReadAll(f);
  std::fclose(f);
  auto nl = out.find('\n');
  EXPECT_EQ(AfterTime(out.substr(0, nl + 1)), "level=INFO msg=done run=1 scan.findings=2\n");
  EXPECT_EQ(AfterTime(out.substr(nl + 1)), "level=DEBUG msg=plain\n");
}

TEST(LoggerTest, LevelFiltersBeforeHandling) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  Logger logger(std::make_shared<TextHandler>(f, HandlerOptions{Level::kWarn}));
  logger.Info("hidden");
  logger.Warn("shown");
  std::string out = ReadAll(f);
  std::fclose(f);
  EXPECT_EQ(out.find("hidden"), std::string::npos);
  EXPECT_NE(out.find("msg=shown"), std::string::npos);
}

TEST(LoggerTest, DefaultIsReplaceable) {
  Logger before = Default();
  EXPECT_TRUE(before.Enabled(Level::kInfo));
  EXPECT_FALSE(before.Enabled(Level::kDebug));
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  SetDefault(Logger(std::make_shared<TextHandler>(f, HandlerOptions{Level::kDebug})));
  Debug("through default", {{"k", "v"}});
  // Restored before reading, so later tests see the standard-error default; the replaced handler
  // has already written to f.
  SetDefault(before);
  std::string out = ReadAll(f);
  std::fclose(f);
  EXPECT_NE(out.find("msg=\"through default\" k=v"), std::string::npos);
}

}  // namespace
}  // namespace korvane::slog
