/*
 * Tests DeferredHandler over a real text handler that writes into a temporary file, which Sink
 * reads back line by line. The tests also check that SetupLogging installs its handler as the
 * process default logger. Sink strips each line's varying time key so that expected lines stay
 * fixed, and RawLines keeps it for the one test that checks held times. The cases cover direct
 * writes, holding and flushing across derived handlers, copies of held records, level filtering,
 * many producing threads, failing inner handlers and level parsing with localized error prefixes.
 * SetupLoggingTest saves the default logger and restores it in TearDown.
 */
#include "cmd/korvane/logging.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace korvane::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;

// A text handler writing into a temporary file, and the lines it wrote.
class Sink {
 public:
  // The default level is debug, so every record a test makes passes the text handler's filter. The
  // level test passes warn instead.
  explicit Sink(slog::Level level = slog::Level::kDebug)
      : file_(std::tmpfile()), text_(std::make_shared<slog::TextHandler>(file_, slog::HandlerOptions{level})) {}
  ~Sink() { std::fclose(file_); }

  std::shared_ptr<slog::TextHandler> text() const { return text_; }

  // Each line without its time key, which varies.
  std::vector<std::string> Lines() const { return Split(/*keep_time=*/false); }
  std::vector<std::string> RawLines() const { return Split(/*keep_time=*/true); }

 private:
  std::vector<std::string> Split(bool keep_time) const {
    // Flushing stdio and rewinding lets each call read the whole file again from the start, seeing
    // every line written so far.
    std::fflush(file_);
    std::rewind(file_);
    std::string all;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) all.append(buf, n);
    std::vector<std::string> lines;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) {
      // Keeps the line from "level=" on, so "time=T level=WARN msg=two" becomes "level=WARN
      // msg=two".
      lines.push_back(keep_time ? line : line.substr(line.find(" level=") + 1));
    }
    return lines;
  }

  std::FILE* file_;
  std::shared_ptr<slog::TextHandler> text_;
};

slog::Record MakeRecord(std::string message, std::vector<slog::Attr> attrs = {}) {
  // Every record is at warn level, which passes both the debug and the warn sinks.
  return slog::Record{std::chrono::system_clock::now(), slog::Level::kWarn, std::move(message), std::move(attrs)};
}

TEST(DeferredHandlerTest, PassingWritesAtOnce) {
  Sink sink;
  DeferredHandler handler(sink.text());
  ASSERT_TRUE(handler.Handle(MakeRecord("loading document")).has_value());
  EXPECT_THAT(sink.Lines(), ElementsAre("level=WARN msg=\"loading document\""));
  handler.Flush();  // nothing held: writes nothing
  EXPECT_EQ(sink.Lines().size(), 1u);
}

TEST(DeferredHandlerTest, HeldRecordsComeOutOnFlushInArrivalOrderWithDerivedAttrsAndGroups) {
  Sink sink;
  auto handler = std::make_shared<DeferredHandler>(sink.text());
  std::shared_ptr<slog::Handler> with_attrs = handler->WithAttrs({{"scanner", "em-dash"}});
  std::shared_ptr<slog::Handler> grouped = handler->WithGroup("doc");

  handler->Hold();
  handler->Hold();  // a second Hold changes nothing
  EXPECT_TRUE(with_attrs->Handle(MakeRecord("one")).has_value());
  EXPECT_TRUE(handler->Handle(MakeRecord("two")).has_value());
  EXPECT_TRUE(grouped->Handle(MakeRecord("three", {{"path", "a.pdf"}})).has_value());
  // Nothing has reached the file while holding, whichever of the three handlers took the record.
  EXPECT_TRUE(sink.Lines().empty());

  handler->Flush();
  // The derived handlers' attribute and group prefix still appear on replay. This shows that each
  // pending record kept the handler that received it.
  EXPECT_THAT(sink.Lines(), ElementsAre("level=WARN msg=one scanner=em-dash", "level=WARN msg=two",
                                        "level=WARN msg=three doc.path=a.pdf"));
  handler->Flush();  // already written: nothing more
  EXPECT_EQ(sink.Lines().size(), 3u);

  // Back to passing: written at once.
  EXPECT_TRUE(grouped->Handle(MakeRecord("four")).has_value());
  EXPECT_EQ(sink.Lines().size(), 4u);
}

TEST(DeferredHandlerTest, DerivedHandlerHoldsAndFlushesForAll) {
  Sink sink;
  DeferredHandler handler(sink.text());
  // The cast holds because WithAttrs on a DeferredHandler builds a DeferredHandler. Holding
  // through the derived one also holds the base, since they share State.
  auto derived = std::static_pointer_cast<DeferredHandler>(handler.WithAttrs({{"k", 1}}));
  derived->Hold();
  EXPECT_TRUE(handler.Handle(MakeRecord("base")).has_value());
  EXPECT_TRUE(sink.Lines().empty());
  derived->Flush();
  EXPECT_THAT(sink.Lines(), ElementsAre("level=WARN msg=base"));
}

TEST(DeferredHandlerTest, HeldRecordIsACopyWithItsOriginalTime) {
  Sink sink;
  DeferredHandler handler(sink.text());
  slog::Record record = MakeRecord("analysis complete", {{"findings", 3}});
  // Setting the time thirty hours back means the flushed line's time cannot equal a time taken at
  // flush.
  record.time = std::chrono::system_clock::now() - std::chrono::hours(30);
  const slog::Time logged_at = record.time;

  handler.Hold();
  ASSERT_TRUE(handler.Handle(record).has_value());
  // Changing the caller's record after Handle must not reach the held copy.
  record.message = "changed";
  record.attrs.clear();
  record.time = std::chrono::system_clock::now();
  handler.Flush();

  std::vector<std::string> lines = sink.RawLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], StartsWith("time=" + slog::Value(logged_at).String() + " "));
  EXPECT_THAT(lines[0], EndsWith("msg=\"analysis complete\" findings=3"));
}

TEST(DeferredHandlerTest, RecordsBelowTheLevelAreNeitherWrittenNorHeld) {
  Sink sink(slog::Level::kWarn);
  auto handler = std::make_shared<DeferredHandler>(sink.text());
  slog::Logger logger(handler);
  EXPECT_FALSE(handler->Enabled(slog::Level::kInfo));
  EXPECT_TRUE(handler->Enabled(slog::Level::kWarn));

  handler->Hold();
  // Info is below the sink's warn level, so after Flush only the warning appears.
  logger.Info("document loaded");
  logger.Warn("scanner failed", {{"scanner", "emoji"}});
  EXPECT_TRUE(sink.Lines().empty());
  handler->Flush();
  EXPECT_THAT(sink.Lines(), ElementsAre("level=WARN msg=\"scanner failed\" scanner=emoji"));

  logger.Info("not held either");
  EXPECT_EQ(sink.Lines().size(), 1u);
}

TEST(DeferredHandlerTest, RecordsFromSeveralThreadsComeOutOnceEachInOrder) {
  constexpr int kThreads = 6;
  constexpr int kPerThread = 200;
  Sink sink;
  auto handler = std::make_shared<DeferredHandler>(sink.text());
  handler->Hold();
  {
    // The jthreads join when the vector leaves this scope, so every record has been handed in
    // before the checks.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        slog::Logger logger = slog::Logger(handler).With({{"thread", t}});
        for (int i = 0; i < kPerThread; ++i) logger.Warn("tick", {{"seq", i}});
      });
    }
  }
  EXPECT_TRUE(sink.Lines().empty());
  handler->Flush();

  std::vector<std::string> lines = sink.Lines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kPerThread));
  // Lines from different threads may interleave freely, but each thread's seq values must come out
  // as 0, 1, 2 and so on, once each.
  std::map<int, int> next;  // thread to the seq expected next
  for (const std::string& line : lines) {
    int thread = -1, seq = -1;
    // Both fields must be read, or the line does not have the expected shape.
    ASSERT_EQ(std::sscanf(line.c_str(), "level=WARN msg=tick thread=%d seq=%d", &thread, &seq), 2) << line;
    EXPECT_EQ(seq, next[thread]) << line;
    next[thread] = seq + 1;
  }
  // Each thread's last seq is kPerThread - 1, so its expected next value ends at kPerThread, here
  // 200.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPerThread);
}

// A handler whose writes always fail, counting them.
class FailingHandler : public slog::Handler {
 public:
  explicit FailingHandler(std::atomic<int>* calls) : calls_(calls) {}
  bool Enabled(slog::Level) const override { return true; }
  Status Handle(const slog::Record&) override {
    // Counts every write attempt, whether direct or replayed.
    ++*calls_;
    return Fail("disk full");
  }
  std::shared_ptr<slog::Handler> WithAttrs(std::vector<slog::Attr>) const override {
    // Derived handlers share the same counter, so their attempts are counted too.
    return std::make_shared<FailingHandler>(calls_);
  }
  std::shared_ptr<slog::Handler> WithGroup(std::string) const override {
    return std::make_shared<FailingHandler>(calls_);
  }

 private:
  std::atomic<int>* calls_;
};

TEST(DeferredHandlerTest, WriteErrorsPassWhenDirectAndAreIgnoredOnFlush) {
  std::atomic<int> calls = 0;
  DeferredHandler handler(std::make_shared<FailingHandler>(&calls));
  // A direct write passes the inner error back, while held writes report success.
  EXPECT_FALSE(handler.Handle(MakeRecord("direct")).has_value());
  handler.Hold();
  EXPECT_TRUE(handler.Handle(MakeRecord("held 1")).has_value());
  EXPECT_TRUE(handler.Handle(MakeRecord("held 2")).has_value());
  handler.Flush();
  // One direct attempt plus two replayed attempts make 3.
  EXPECT_EQ(calls, 3);
  handler.Flush();  // a failed record is not written again
  EXPECT_EQ(calls, 3);
}

// Restores the process default logger after a test that installs one.
class SetupLoggingTest : public ::testing::Test {
 protected:
  void TearDown() override { slog::SetDefault(saved_); }
  // Captured when the fixture is built, before the test body installs anything.
  slog::Logger saved_ = slog::Default();
};

TEST_F(SetupLoggingTest, InstallsTheHandlerWithTheConfiguredLevel) {
  struct Case {
    std::string log_level;
    slog::Level lowest_shown;
  };
  // An empty level gives warn, and case and surrounding blanks do not matter, as the expected
  // lowest levels show.
  const Case cases[] = {{"", slog::Level::kWarn}, {" DEBUG ", slog::Level::kDebug}, {"error", slog::Level::kError}};
  for (const Case& c : cases) {
    config::Config config;
    config.LogLevel = c.log_level;
    StatusOr<std::shared_ptr<DeferredHandler>> handler = SetupLogging(config, locale::Get("en"));
    ASSERT_TRUE(handler.has_value()) << c.log_level;
    EXPECT_EQ(slog::Default().handler(), *handler);
    EXPECT_TRUE((*handler)->Enabled(c.lowest_shown)) << c.log_level;
    // The level one step below the lowest shown one must be off, so the threshold is exactly the
    // configured level.
    EXPECT_FALSE((*handler)->Enabled(static_cast<slog::Level>(static_cast<int>(c.lowest_shown) - 1))) << c.log_level;
  }
}

TEST_F(SetupLoggingTest, InvalidLevelIsWrappedAndInstallsNothing) {
  config::Config config;
  config.LogLevel = "Verbose";
  const std::string cause = "unknown log level: \"Verbose\" (valid: debug, info, warn, error)";
  for (const auto& [language, prefix] :
       std::map<std::string, std::string>{{"en", "invalid --log-level"}, {"de", "ungültiges --log-level"}}) {
    StatusOr<std::shared_ptr<DeferredHandler>> handler = SetupLogging(config, locale::Get(language));
    ASSERT_FALSE(handler.has_value());
    EXPECT_EQ(handler.error().message(), prefix + ": " + cause);
    ASSERT_NE(handler.error().cause(), nullptr);
    EXPECT_EQ(handler.error().cause()->message(), cause);
    // A failed setup leaves the saved default logger installed.
    EXPECT_EQ(slog::Default().handler(), saved_.handler());
  }
}

}  // namespace
}  // namespace korvane::cli
