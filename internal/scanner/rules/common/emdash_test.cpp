/*
 * Checks that each em-dash outside code yields one high finding at its byte offset, that dashes in
 * inline code, fenced blocks, link targets and bare URLs are skipped, and which text the finding
 * carries.
 */
#include "internal/scanner/rules/common/emdash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EmDashTest, EveryDashOutsideCodeIsOneHighFinding) {
  const EmDash rule;
  // Each dash is 3 bytes. "Das ist " puts the first at 8, 3 + 12 bytes of " wie gesagt " put the
  // second at 23, and 3 + 6 of " klar " put the third at 32.
  EXPECT_THAT(
      HitsOf(rule, "Das ist \u2014 wie gesagt \u2014 klar \u2014 so."),
      ElementsAre(Hit{"em-dash", Confidence::kHigh, 8, 3, "\u2014"}, Hit{"em-dash", Confidence::kHigh, 23, 3, "\u2014"},
                  Hit{"em-dash", Confidence::kHigh, 32, 3, "\u2014"}));
}

TEST(EmDashTest, CodeSpansAreSkipped) {
  const EmDash rule;
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"inline code", "Siehe `a \u2014 b` hier."},
      {"fenced block", "Text\n```\nx \u2014 y\n```\n"},
      {"link target", "Ein [Link](https://example.org/a\u2014b) hier."},
      {"bare URL", "Quelle: http://example.org/a\u2014b ende"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(HitsOf(rule, c.text), IsEmpty()) << c.name;
  }
  // The link text itself is no code.
  EXPECT_THAT(HitsOf(rule, "[a \u2014 b](https://example.org)"),
              ElementsAre(Hit{"em-dash", Confidence::kHigh, 3, 3, "\u2014"}));
}

TEST(EmDashTest, FindingCarriesDescriptionAndContext) {
  const EmDash rule;
  // With 150 bytes on either side, the expected context shows the cut: 120 bytes before the dash
  // and 117 after it.
  std::string text = std::string(150, 'a') + "\u2014" + std::string(150, 'b');
  std::vector<scanner::Finding> findings = ScanOf(rule, text);
  ASSERT_EQ(findings.size(), 1u);
  const scanner::Finding& f = findings[0];
  EXPECT_EQ(f.ScannerID, "em-dash");
  EXPECT_EQ(f.DescriptionKey, "em-dash");
  EXPECT_EQ(f.Description,
            "Em-dash (\u2014) found \u2014 AI models use em-dashes where en-dashes (\u2013) with spaces are standard");
  EXPECT_EQ(f.Context, std::string(120, 'a') + "\u2014" + std::string(117, 'b'));
  EXPECT_TRUE(f.DescriptionArgs.empty());
}

}  // namespace
}  // namespace korvane::rules::common
