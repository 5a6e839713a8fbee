#include "cmd/korvane/scanners.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/platform/regex/regex.h"

namespace korvane::cli {
namespace {

std::vector<std::string> IDs(std::string_view region) {
  std::vector<std::string> ids;
  for (const scanner::ScannerPtr& s : RegisteredScanners(region)) ids.emplace_back(s->ID());
  return ids;
}

// The shipped list, in registration order; the Swiss-German scanner comes
// last and only for region "ch".
TEST(RegisteredScannersTest, ShippedListInRegistrationOrder) {
  const std::vector<std::string> rules = {
      "german",
      "ai-vocabulary",
      "negative-parallelism",
      "superficial-analysis",
      "promotional-language",
      "vague-attribution",
      "hedging-stack",
      "sentence-starter-cascade",
      "empty-transition-sentence",
      "heading-capitalisation-english-style",
      "em-dash",
      "en-dash-word-join",
      "smart-quotes",
      "ellipsis",
      "non-breaking-space",
      "invisible-space",
      "minus-sign",
      "label-list",
      "colon-bullet-cascade",
      "chatgpt-artifacts",
      "chatbot-phrases",
      "meta-disclaimer-signature",
      "placeholder-text",
      "bold-overuse",
      "thematic-break",
      "emoji",
      "skipping-heading-levels",
      "rule-of-three",
  };
  std::vector<std::string> with_swiss = rules;
  with_swiss.emplace_back("swiss-german");
  EXPECT_EQ(IDs("ch"), with_swiss);
  EXPECT_EQ(IDs("de"), rules);
  EXPECT_EQ(IDs("at"), rules);
}

// Patterns compile when a scan first needs them, or ahead; this compiles
// every one of the program's, so a pattern that does not compile stops this
// test (as it would stop the program) before any run reaches it, and every
// scanner's sets compile ahead.
TEST(RegisteredScannersTest, EveryPatternOfEveryScannerCompiles) {
  const std::vector<scanner::ScannerPtr> scanners = RegisteredScanners("ch");
  EXPECT_EQ(scanners.size(), 29u);
  EXPECT_EQ(RegisteredScanners("de").size(), 28u);
  EXPECT_GT(regex::Pattern::CompileAll(), 0u);
  for (const scanner::ScannerPtr& s : scanners) {
    EXPECT_TRUE(regex::CompileAhead([&] { s->CompilePatterns(); })) << s->ID();
  }
}

}  // namespace
}  // namespace korvane::cli
