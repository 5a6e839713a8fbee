#include "cmd/korvane/holding_spinner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "internal/platform/term/output.h"
#include "internal/platform/term/testing.h"

namespace korvane::cli {
namespace {

// Writes each record's message to the terminal output, so that the test
// sees log lines and spinner lines in the order they were written.
class TerminalHandler : public slog::Handler {
 public:
  bool Enabled(slog::Level) const override { return true; }
  Status Handle(const slog::Record& record) override {
    term::Print("log: " + record.message + "\n");
    return {};
  }
  std::shared_ptr<slog::Handler> WithAttrs(std::vector<slog::Attr>) const override { return nullptr; }
  std::shared_ptr<slog::Handler> WithGroup(std::string) const override { return nullptr; }
};

void Log(DeferredHandler& log, std::string message) {
  ASSERT_TRUE(log.Handle({std::chrono::system_clock::now(), slog::Level::kInfo, std::move(message), {}}));
}

TEST(HoldingSpinnerTest, RecordsAreHeldUntilTheSpinnerHasEnded) {
  const struct {
    const char* name;
    std::function<void(HoldingSpinner&)> end;
    std::string final_line;  // and then the held record, at once
  } cases[] = {
      {"success", [](HoldingSpinner& s) { s.Success("done"); }, " SUCCESS  done\n"},
      {"failure", [](HoldingSpinner& s) { s.Fail("failed"); }, "  ERROR   failed\n"},
  };
  for (const auto& c : cases) {
    term::CapturedOutput out;
    DeferredHandler log(std::make_shared<TerminalHandler>());
    Log(log, "before");
    HoldingSpinner spinner(log, "working");
    Log(log, "during");
    EXPECT_EQ(out.text(), "log: before\n") << c.name;
    c.end(spinner);
    EXPECT_EQ(out.text(), "log: before\n" + c.final_line + "log: during\n") << c.name;
    Log(log, "after");  // no longer held
    EXPECT_EQ(out.text(), "log: before\n" + c.final_line + "log: during\nlog: after\n") << c.name;
  }
}

TEST(HoldingSpinnerTest, SpinnerThatWasNotEndedReleasesTheRecordsWhenItGoes) {
  term::CapturedOutput out;
  DeferredHandler log(std::make_shared<TerminalHandler>());
  {
    HoldingSpinner spinner(log, "working");
    Log(log, "during");
    EXPECT_EQ(out.text(), "");
  }
  Log(log, "after");
  EXPECT_EQ(out.text(), "log: during\nlog: after\n");
}

}  // namespace
}  // namespace korvane::cli
