/*
 * Tests Analyzer::Run through scanners built from plain functions. Findings of several scanners
 * are merged, placed in the text's page and heading layout and sorted by offset. Failing or
 * throwing scanners are counted, their errors kept by ID and their findings dropped. A context
 * cancelled before the run stops it with no scanner called, while one cancelled during the run
 * still makes it wait for every scanner. Two hundred scanners each run exactly once.
 */
#include "internal/analysis/analyzer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "internal/scanner/textutil/scan_text.h"

namespace korvane::analysis {
namespace {

using scanner::Finding;

// A scanner driven by a function, for the engine's own tests.
class FuncScanner : public scanner::Scanner {
 public:
  using Fn = std::function<StatusOr<std::vector<Finding>>(const Context&, std::string_view)>;
  FuncScanner(std::string id, Fn fn) : id_(std::move(id)), fn_(std::move(fn)) {}
  std::string_view ID() const override { return id_; }
  std::string_view Name() const override { return id_; }
  std::string_view Description() const override { return id_; }
  std::vector<std::string> Languages() const override { return {}; }
  StatusOr<std::vector<Finding>> Scan(const Context& ctx, const textutil::ScanText& text) const override {
    // The ScanText converts to the string_view the function takes, so test functions see only the
    // raw text.
    return fn_(ctx, text);
  }

 private:
  std::string id_;
  Fn fn_;
};

// Builds a scanner with ID `id` that reports one finding per entry of `offsets`, in the order
// given and not sorted, with scanner and rule ID both set to `id`.
scanner::ScannerPtr At(const std::string& id, const std::vector<std::int64_t>& offsets) {
  return std::make_shared<FuncScanner>(id, [id, offsets](const Context&, std::string_view) {
    std::vector<Finding> out;
    for (std::int64_t o : offsets) {
      Finding f;
      f.ScannerID = scanner::SharedString(id);
      f.RuleID = scanner::SharedString(id);
      f.Offset = o;
      f.Page = 77;  // overwritten by the analysis
      out.push_back(f);
    }
    return StatusOr<std::vector<Finding>>(out);
  });
}

// The headings and section texts share the bytes of the analysed text,
// which lives on in the findings once the caller has let go of it.
TEST(AnalyzerTest, LocatesAndSortsFindingsOfAllScanners) {
  // The text's lines start at 0 ("eins"), 5 (the page 2 marker) and 21 ("# Kopf"), so offset 30
  // lies in "zwei drei" under the heading; scanner b lists 30 before 0, so the result's order can
  // only come from sorting.
  auto result = NewAnalyzer({At("b", {30, 0}), At("a", {30, 5})})
                    .Run(Context::Background(), scanner::SharedString("eins\n<!-- page 2 -->\n# Kopf\nzwei drei"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->TotalScanners, 2);
  EXPECT_EQ(result->FailedScanners, 0);
  EXPECT_TRUE(result->ScannerErrors.empty());
  ASSERT_EQ(result->Findings.size(), 4u);
  EXPECT_EQ(result->Findings[0].Offset, 0);
  // Offset 0 lies before any marker, so the scanner's page 77 is replaced by 0.
  EXPECT_EQ(result->Findings[0].Page, 0);
  EXPECT_EQ(result->Findings[1].Offset, 5);
  // Offset 5 is the first byte of the marker line, whose region already carries page 2.
  EXPECT_EQ(result->Findings[1].Page, 2);
  // Equal offsets from different scanners both appear, next to each other.
  EXPECT_EQ(result->Findings[2].Offset, 30);
  EXPECT_EQ(result->Findings[3].Offset, 30);
  EXPECT_NE(result->Findings[2].ScannerID, result->Findings[3].ScannerID);
  // The heading excludes the "# ", and its section runs from the heading line at 21 to the end of
  // the text.
  EXPECT_EQ(result->Findings[3].Heading, "Kopf");
  EXPECT_EQ(result->Findings[3].HeadingLevel, 1);
  EXPECT_EQ(result->Findings[3].SectionText.view(), "# Kopf\nzwei drei");
  // Both findings at 30 fall in one section and receive the one SharedString made for it, so the
  // bytes are the same bytes, not just equal ones.
  EXPECT_EQ(result->Findings[2].SectionText.view().data(), result->Findings[3].SectionText.view().data());
  // The heading starts two bytes into its section, after "# ", so both point into the analysed
  // text.
  EXPECT_EQ(result->Findings[3].Heading.view().data(), result->Findings[3].SectionText.view().data() + 2);
}

TEST(AnalyzerTest, FailingAndThrowingScannersAreCountedAndDropped) {
  auto failing = std::make_shared<FuncScanner>("failing", [](const Context&, std::string_view) {
    return StatusOr<std::vector<Finding>>(std::unexpected(Error("kaputt")));
  });
  // Throws instead of returning, so the run has to catch exceptions from a scanner task and turn
  // them into that scanner's error.
  auto throwing = std::make_shared<FuncScanner>(
      "throwing",
      [](const Context&, std::string_view) -> StatusOr<std::vector<Finding>> { throw std::runtime_error("boom"); });
  auto result =
      NewAnalyzer({failing, At("ok", {1}), throwing}).Run(Context::Background(), scanner::SharedString("text"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->TotalScanners, 3);
  // Two of three fail, and only the finding at offset 1 from "ok" survives.
  EXPECT_EQ(result->FailedScanners, 2);
  ASSERT_EQ(result->Findings.size(), 1u);
  EXPECT_EQ(result->Findings[0].ScannerID, "ok");
  EXPECT_EQ(result->ScannerErrors.at("failing").message(), "kaputt");
  EXPECT_EQ(result->ScannerErrors.at("throwing").message(), "boom");
}

TEST(AnalyzerTest, CancelledContextRunsNothing) {
  std::atomic<int> calls = 0;
  auto counting = std::make_shared<FuncScanner>("count", [&](const Context&, std::string_view) {
    ++calls;
    return StatusOr<std::vector<Finding>>();
  });
  auto run = Context::WithCancel(Context::Background());
  // Cancelled before Run is called, so the run must fail without starting any scanner task.
  run.cancel();
  auto result = NewAnalyzer({counting}).Run(run.context, scanner::SharedString("text"));
  ASSERT_FALSE(result.has_value());
  // The message puts the context's own error text after "analysis cancelled: ", and the error
  // still matches kCanceled.
  EXPECT_EQ(result.error().message(), "analysis cancelled: context canceled");
  EXPECT_TRUE(Is(result.error(), kCanceled));
  EXPECT_EQ(calls, 0);
}

TEST(AnalyzerTest, CancellationDuringTheRunWaitsForEveryScanner) {
  auto run = Context::WithCancel(Context::Background());
  std::atomic<bool> slow_finished = false;
  // The first scanner cancels the run and then keeps working; the run must
  // not return before it ends.
  auto canceller = std::make_shared<FuncScanner>("a-cancel", [&](const Context&, std::string_view) {
    // Cancels the shared context from inside the run and then works on for 50 ms, so a run that
    // returned on cancellation would return before slow_finished is set.
    run.cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    slow_finished = true;
    return StatusOr<std::vector<Finding>>();
  });
  auto result = NewAnalyzer({canceller, At("b", {0})}).Run(run.context, scanner::SharedString("text"));
  // Cancellation after entry does not fail the run itself.
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(slow_finished);
  EXPECT_EQ(result->TotalScanners, 2);
  // "b" either ran before the cancellation or failed with it.
  if (result->FailedScanners == 1) {
    EXPECT_TRUE(Is(result->ScannerErrors.at("b"), kCanceled));
  } else {
    EXPECT_EQ(result->Findings.size(), 1u);
  }
}

// Many more scanners than the process may use CPUs: the tasks share the
// threads, and each scanner runs once and keeps its own findings.
TEST(AnalyzerTest, EveryScannerRunsOnceWhenTheyOutnumberTheThreads) {
  constexpr int kScanners = 200;
  // One counter per scanner; std::atomic cannot be copied or moved, so the vector is sized at
  // construction rather than filled by push_back.
  std::vector<std::atomic<int>> calls(kScanners);
  std::vector<scanner::ScannerPtr> scanners;
  for (int i = 0; i < kScanners; ++i) {
    scanners.push_back(std::make_shared<FuncScanner>(std::to_string(i), [&calls, i](const Context&, std::string_view) {
      ++calls[static_cast<std::size_t>(i)];
      Finding f;
      f.ScannerID = scanner::SharedString(std::to_string(i));
      f.Offset = i;
      return StatusOr<std::vector<Finding>>(std::vector<Finding>{f});
    }));
  }
  // Scanner i reports offset i in a 200-byte text, so every offset is in range and sorting puts
  // scanner i at index i.
  auto result = NewAnalyzer(scanners).Run(Context::Background(), scanner::SharedString(std::string(kScanners, 'x')));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->FailedScanners, 0);
  ASSERT_EQ(result->Findings.size(), static_cast<std::size_t>(kScanners));
  for (int i = 0; i < kScanners; ++i) {
    // A count of 2 would show a task run twice, and 0 a task skipped.
    EXPECT_EQ(calls[static_cast<std::size_t>(i)], 1) << i;
    EXPECT_EQ(result->Findings[static_cast<std::size_t>(i)].ScannerID, std::to_string(i));
  }
}

TEST(AnalyzerTest, NoScannersNoFindings) {
  // With no scanners and an empty text the run still succeeds, with zero totals.
  auto result = NewAnalyzer({}).Run(Context::Background(), scanner::SharedString());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->TotalScanners, 0);
  EXPECT_TRUE(result->Findings.empty());
}

}  // namespace
}  // namespace korvane::analysis
