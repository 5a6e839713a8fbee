#include "internal/analysis/compile_ahead.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <latch>
#include <mutex>
#include <set>
#include <thread>

#include "internal/platform/regex/regex.h"

namespace korvane::analysis {
namespace {

// A scanner that only compiles: it runs `compile`.
class Compiling : public scanner::Scanner {
 public:
  explicit Compiling(std::function<void()> compile) : compile_(std::move(compile)) {}
  std::string_view ID() const override { return "compiling"; }
  std::string_view Name() const override { return "compiling"; }
  std::string_view Description() const override { return "compiling"; }
  std::vector<std::string> Languages() const override { return {}; }
  StatusOr<std::vector<scanner::Finding>> Scan(const Context&, const textutil::ScanText&) const override {
    return std::vector<scanner::Finding>{};
  }
  void CompilePatterns() const override { compile_(); }

 private:
  std::function<void()> compile_;
};

// Every scanner compiles once, one after another on a thread that is not
// the caller's.
TEST(CompileAheadTest, EachScannerOnceOnAThreadOfItsOwn) {
  constexpr int kScanners = 5;
  std::mutex mu;
  std::multiset<int> compiled;
  std::set<std::thread::id> threads;
  std::latch all(kScanners);
  std::vector<scanner::ScannerPtr> scanners;
  for (int i = 0; i < kScanners; ++i) {
    scanners.push_back(std::make_shared<Compiling>([&, i] {
      {
        std::lock_guard lock(mu);
        compiled.insert(i);
        threads.insert(std::this_thread::get_id());
      }
      all.count_down();
    }));
  }
  {
    const CompileAhead ahead(scanners);
    all.wait();
  }
  EXPECT_EQ(compiled, (std::multiset<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

// A scanner whose pattern does not compile stops nothing ahead: a run that
// never needs it (a document that could not be read) ends as it would.
TEST(CompileAheadDeathTest, ABrokenPatternStopsNothingAhead) {
  EXPECT_EXIT(
      {
        static const regex::Pattern broken("(unclosed");
        {
          const CompileAhead ahead({std::make_shared<Compiling>([] { (void)*broken; })});
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace korvane::analysis
