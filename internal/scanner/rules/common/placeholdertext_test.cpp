/*
 * Tests PlaceholderText. Each row's accepted and rejected forms are checked, and a match covers
 * the whole case text. Placeholders inside code spans and bold are reported, and findings follow
 * row order, not text order.
 */
#include "internal/scanner/rules/common/placeholdertext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;

TEST(PlaceholderTextTest, Rows) {
  const PlaceholderText rule;
  struct Case {
    const char* text;
    const char* want_rule;  // nullptr: no finding
  };
  const Case cases[] = {
      {"[TODO]", "bracketed-placeholder"},
      {"[todo fix later]", "bracketed-placeholder"},
      {"[Quelle einf\u00fcgen]", "bracketed-placeholder"},
      {"[your name]", "bracketed-placeholder"},
      {"[Describe the method used]", "bracketed-placeholder"},
      {"[Datum der Abgabe]", "bracketed-placeholder"},
      {"[Describe]", nullptr},
      {"[todo: fix]", nullptr},
      {"[1]", nullptr},
      {"INSERT_SOURCE_URL", "url-placeholder"},
      {"paste_link_here", "url-placeholder"},
      {"2025-XX-XX", "date-placeholder"},
      {"XX.03.2025", "date-placeholder"},
      {"XX.XX.2025", "date-placeholder"},
      {"15.XX.2025", "date-placeholder"},
      {"2025-xx-xx", nullptr},
      {"<!-- Add if available -->", "html-comment-placeholder"},
      {"<!-- Quelle nachtragen -->", "html-comment-placeholder"},
      {"<!-- page 3 -->", nullptr},
      {"<your name here>", "angle-bracket-placeholder"},
      {"<Name hier>", "angle-bracket-placeholder"},
      {"<div>", nullptr},
      {"[...insert text here]", "ellipsis-placeholder"},
      {"[... Quelle]", "ellipsis-placeholder"},
  };
  for (const Case& c : cases) {
    std::vector<Hit> hits = HitsOf(rule, c.text);
    if (c.want_rule == nullptr) {
      EXPECT_TRUE(hits.empty()) << c.text;
      continue;
    }
    // Byte length, so "[Quelle einfügen]" counts ü as two bytes.
    const auto length = static_cast<std::int64_t>(std::string_view(c.text).size());
    EXPECT_THAT(hits, ElementsAre(Hit{c.want_rule, Confidence::kHigh, 0, length, c.text})) << c.text;
  }
}

TEST(PlaceholderTextTest, CodeAndBoldStayAndRowsComeInOrder) {
  const PlaceholderText rule;
  EXPECT_THAT(HitsOf(rule, "`<your name>` und **[TODO]**"),
              ElementsAre(Hit{"bracketed-placeholder", Confidence::kHigh, 20, 6, "[TODO]"},
                          Hit{"angle-bracket-placeholder", Confidence::kHigh, 1, 11, "<your name>"}));
  std::vector<scanner::Finding> findings = ScanOf(rule, "Am XX.XX.2025");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].ScannerID, "placeholder-text");
  EXPECT_EQ(findings[0].DescriptionKey, "date-placeholder");
  EXPECT_EQ(findings[0].Description, "Date placeholder with XX found (e.g., 2025-XX-XX)");
}

}  // namespace
}  // namespace korvane::rules::common
