/*
 * Checks the common rule set as a whole. The first test checks count, order, metadata and
 * registrability. The second runs the analyzer with all eighteen rules over a Markdown fixture.
 * Expected findings are written against anchor text rather than raw offsets, turned into offsets
 * by searching the fixture, and compared as sorted tuples. A final check looks at the section text
 * recorded for findings under the last heading.
 */
#include "internal/scanner/rules/common/all.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "internal/analysis/analyzer.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;

// An empty Languages() marks a rule as language-independent.
TEST(AllTest, EighteenRulesForEveryLanguage) {
  std::vector<std::string> ids;
  for (const scanner::ScannerPtr& s : All()) {
    ids.emplace_back(s->ID());
    EXPECT_TRUE(s->Languages().empty()) << s->ID();
    EXPECT_FALSE(s->Name().empty()) << s->ID();
    EXPECT_FALSE(s->Description().empty()) << s->ID();
  }
  EXPECT_THAT(ids, ::testing::ElementsAre("em-dash", "en-dash-word-join", "smart-quotes", "ellipsis",
                                          "non-breaking-space", "invisible-space", "minus-sign", "label-list",
                                          "colon-bullet-cascade", "chatgpt-artifacts", "chatbot-phrases",
                                          "meta-disclaimer-signature", "placeholder-text", "bold-overuse",
                                          "thematic-break", "emoji", "skipping-heading-levels", "rule-of-three"));
  scanner::Registry registry;
  // Registration succeeds only if all eighteen IDs are distinct.
  EXPECT_TRUE(registry.RegisterAll(All()).has_value());
  // With no language restrictions and nothing disabled, all eighteen are selected for "deu".
  EXPECT_EQ(registry.EnabledForLanguage("deu").size(), 18u);
}

std::string ReadFixture(const std::string& name) {
  // A missing fixture yields an empty string, which the caller rejects with
  // ASSERT_FALSE(text.empty()).
  std::ifstream in(std::string(KORVANE_COMMON_TESTDATA) + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A located finding as the test compares it; the offset is given by the
// text at which the finding starts.
struct Located {
  std::string ScannerID;
  std::string RuleID;
  scanner::Confidence Confidence;
  std::string Anchor;  // the finding starts at the first occurrence
  std::int64_t Page;
  std::string Heading;
  std::int64_t HeadingLevel;
};

TEST(AllTest, AnalyzerRunOnMixedMarkdown) {
  const std::string text = ReadFixture("mixed.md");
  ASSERT_FALSE(text.empty());
  StatusOr<analysis::Result> result =
      analysis::NewAnalyzer(All()).Run(Context::Background(), scanner::SharedString(text));
  ASSERT_TRUE(result.has_value());
  // Each rule must run without failing on the fixture.
  EXPECT_EQ(result->TotalScanners, 18);
  EXPECT_EQ(result->FailedScanners, 0);

  const std::vector<scanner::Finding>& findings = result->Findings;
  // The analyzer returns findings ordered by offset. Only the order between different offsets is
  // checked.
  EXPECT_TRUE(std::is_sorted(findings.begin(), findings.end(),
                             [](const scanner::Finding& a, const scanner::Finding& b) { return a.Offset < b.Offset; }));

  // Page and HeadingLevel come from the fixture's structure. For example, "### Methoden" is level
  // 3 on page 2, and the break before "## Fazit" still belongs to "Methoden".
  const std::vector<Located> want = {
      {"meta-disclaimer-signature", "meta-disclaimer-signature", Confidence::kHigh, "Certainly!", 1, "Einleitung", 1},
      {"chatbot-phrases", "chatbot-response", Confidence::kHigh, "Certainly!", 1, "Einleitung", 1},
      {"em-dash", "em-dash", Confidence::kHigh, "\u2014 as", 1, "Einleitung", 1},
      {"bold-overuse", "bold-overuse", Confidence::kLow, "**Analyse**", 1, "Einleitung", 1},
      {"skipping-heading-levels", "skipping-heading-levels", Confidence::kMedium, "### Methoden", 2, "Methoden", 3},
      {"non-breaking-space", "non-breaking-space", Confidence::kMedium, "\u00a0km", 2, "Methoden", 3},
      {"minus-sign", "minus-sign", Confidence::kMedium, "\u22125", 2, "Methoden", 3},
      {"ellipsis", "ellipsis", Confidence::kMedium, "\u2026 eine", 2, "Methoden", 3},
      {"en-dash-word-join", "en-dash-word-join", Confidence::kLow, "t\u2013West", 2, "Methoden", 3},
      {"en-dash-word-join", "en-dash-word-join", Confidence::kLow, "d\u2013S\u00fcd", 2, "Methoden", 3},
      {"smart-quotes", "right-double-quote", Confidence::kMedium, "\u201dZitat", 2, "Methoden", 3},
      {"smart-quotes", "left-single-quote", Confidence::kLow, "\u2018 mit", 2, "Methoden", 3},
      {"invisible-space", "zero-width-space", Confidence::kHigh, "\u200bTrenner", 2, "Methoden", 3},
      {"chatgpt-artifacts", "chatgpt-turn-reference", Confidence::kHigh, "citeturn0search3", 2, "Methoden", 3},
      {"placeholder-text", "bracketed-placeholder", Confidence::kHigh, "[Quelle", 2, "Methoden", 3},
      {"emoji", "emoji", Confidence::kHigh, "\U0001F600 am", 2, "Methoden", 3},
      {"colon-bullet-cascade", "colon-bullet-cascade", Confidence::kLow, "Die folgenden", 2, "Methoden", 3},
      {"label-list", "label-colon-list", Confidence::kHigh, "- Ziel", 2, "Methoden", 3},
      {"rule-of-three", "rule-of-three", Confidence::kLow, "- Ziel", 2, "Methoden", 3},
      {"colon-bullet-cascade", "colon-bullet-cascade", Confidence::kLow, "Drei weitere", 2, "Methoden", 3},
      {"colon-bullet-cascade", "colon-bullet-cascade", Confidence::kLow, "Noch mehr", 2, "Methoden", 3},
      {"thematic-break", "thematic-break", Confidence::kHigh, "---\n\n## Fazit", 2, "Methoden", 3},
      {"meta-disclaimer-signature", "meta-disclaimer-signature", Confidence::kHigh, "I hope", 2, "Fazit", 2},
      {"chatbot-phrases", "chatbot-response", Confidence::kHigh, "I hope", 2, "Fazit", 2},
      {"meta-disclaimer-signature", "meta-disclaimer-signature", Confidence::kHigh, "Let me", 2, "Fazit", 2},
      {"chatbot-phrases", "chatbot-response", Confidence::kHigh, "Let me", 2, "Fazit", 2},
  };
  using Key = std::tuple<std::int64_t, std::string, std::string, Confidence, std::int64_t, std::string, std::int64_t>;
  // Offset leads the tuple, so sorting orders by position first and then by the remaining fields.
  std::vector<Key> got;
  for (const scanner::Finding& f : findings) {
    got.emplace_back(f.Offset, f.ScannerID, f.RuleID, f.Confidence, f.Page, f.Heading, f.HeadingLevel);
  }
  std::vector<Key> expected;
  for (const Located& l : want) {
    const std::size_t at = text.find(l.Anchor);
    ASSERT_NE(at, std::string::npos) << l.Anchor;
    expected.emplace_back(static_cast<std::int64_t>(at), l.ScannerID, l.RuleID, l.Confidence, l.Page, l.Heading,
                          l.HeadingLevel);
  }
  // Equal offsets come in no defined order.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);

  // The section text runs from the heading line to the next heading.
  for (const scanner::Finding& f : findings) {
    // Only the "Fazit" findings are checked. Their section text must run from "## Fazit" to the
    // end of the fixture, which makes it the last section.
    if (f.Heading != "Fazit") continue;
    EXPECT_EQ(f.SectionText.view(), text.substr(text.find("## Fazit")));
  }
}

}  // namespace
}  // namespace korvane::rules::common
