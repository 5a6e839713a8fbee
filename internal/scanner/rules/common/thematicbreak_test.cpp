/*
 * Tests the thematic-break rule. It checks which single lines count as breaks, then which are left
 * out as front matter delimiters or setext underlines by comparing the offsets of the findings. It
 * also checks when a heading after a break switches the finding to high confidence and the heading
 * description key.
 */
#include "internal/scanner/rules/common/thematicbreak.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ThematicBreakTest, BreakLines) {
  const ThematicBreak rule;
  struct Case {
    const char* line;
    bool is_break;
  };
  // "-*-" mixes characters, "--" is too short, "|---|---|" holds other characters, and "=" and the
  // em dash are not break characters.
  const Case cases[] = {
      {"---", true},        {"***", true},
      {"___", true},        {"- - -", true},
      {"*  *\t*", true},    {"_ _ _ _", true},
      {"----------", true}, {"  ***  ", true},
      {"-*-", false},       {"--", false},
      {"- - x", false},     {"|---|---|", false},
      {"===", false},       {"\u2014\u2014\u2014", false},
  };
  for (const Case& c : cases) {
    // "Text\n\n" puts the line at offset 6, and the blank line after it keeps it from being a
    // setext underline.
    std::vector<Hit> hits = HitsOf(rule, std::string("Text\n\n") + c.line + "\n\nMehr Text");
    if (!c.is_break) {
      EXPECT_THAT(hits, IsEmpty()) << c.line;
      continue;
    }
    // The length is the untrimmed line, while the fragment is trimmed: "  ***  " is 7 bytes with
    // fragment "***".
    const auto length = static_cast<std::int64_t>(std::string_view(c.line).size());
    EXPECT_THAT(hits, ElementsAre(Hit{"thematic-break", Confidence::kMedium, 6, length,
                                      std::string(unicode::TrimSpace(c.line))}))
        << c.line;
  }
}

TEST(ThematicBreakTest, FrontMatterAndSetextUnderlines) {
  const ThematicBreak rule;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::int64_t> want_offsets;
  };
  // Offsets are worked by hand. In "---\na: 1\n\n***\n\n---\nText", the "***" is at 4 + 5 + 1 =
  // 10. In "----\nx: 1\n\n----\nText", both four-dash lines, at 0 and 11, are reported.
  const std::vector<Case> cases = {
      {"front matter delimiters", "---\ntitle: x\n---\nText", {}},
      {"front matter after blank lines, closed by dots", "\n\n---\ntitle: x\n...\nText", {}},
      {"break inside front matter", "---\na: 1\n\n***\n\n---\nText", {10}},
      {"unclosed front matter", "---\ntitle: x\n", {0}},
      {"four dashes open no front matter", "----\nx: 1\n\n----\nText", {0, 11}},
      {"front matter must come first", "Text\n\n---\nx\n---\n\nMehr", {6}},
      {"setext underline", "Titel\n---\n\nText", {}},
      {"setext underline at the end", "Titel\n---", {}},
      {"dash line followed by text", "Titel\n---\nText", {6}},
      {"asterisks never underline", "Titel\n***\n\nText", {6}},
      {"underscores never underline", "Titel\n___", {6}},
      {"under a heading", "# Titel\n---\n\nText", {8}},
      {"under a page marker", "<!-- page 2 -->\n---\n\nText", {16}},
      {"under another break", "***\n---\n\nText", {0, 4}},
      {"inside a fence", "```\n---\n```", {4}},
      {"under a prompt in a fence, which is code, not a heading", "```\n# root\n---\n\n```", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> offsets;
    for (const Hit& h : HitsOf(rule, c.text)) offsets.push_back(h.Offset);
    EXPECT_EQ(offsets, c.want_offsets) << c.name;
  }
}

TEST(ThematicBreakTest, HeadingAfterTheBreak) {
  const ThematicBreak rule;
  struct Case {
    const char* name;
    std::string text;
    bool want_heading;
  };
  const std::vector<Case> cases = {
      {"heading right after", "Text\n\n---\n## Abschnitt", true},
      {"blank and marker lines between", "Text\n\n---\n\n<!-- page 2 -->\n## Abschnitt", true},
      {"heading four lines below", "Text\n\n---\n\n\n\n## Abschnitt", false},
      {"text first", "Text\n\n---\n\nText\n## Abschnitt", false},
      {"hashes without blank", "Text\n\n---\n\n##Abschnitt", false},
      {"nothing after", "Text\n\n---\n", false},
      // In a fenced block a line "# ..." is code (a prompt), never a heading.
      {"prompt in a fence", "```\n---\n# apt-get update\n```", false},
      {"prompt in a fence never closed", "~~~\n---\n# root", false},
      {"heading after the fence", "```\n# root\n```\n---\n## Abschnitt", true},
  };
  for (const Case& c : cases) {
    std::vector<scanner::Finding> findings = ScanOf(rule, c.text);
    // Each text holds exactly one break, so one finding is expected.
    ASSERT_EQ(findings.size(), 1u) << c.name;
    const scanner::Finding& f = findings[0];
    EXPECT_EQ(f.RuleID, "thematic-break");
    // The heading case must set the description key, high confidence and the heading description
    // together.
    if (c.want_heading) {
      EXPECT_EQ(f.DescriptionKey, "thematic-break-heading") << c.name;
      EXPECT_EQ(f.Confidence, Confidence::kHigh) << c.name;
      EXPECT_EQ(f.Description,
                "Thematic break before heading \u2014 ChatGPT frequently inserts horizontal rules between sections");
    } else {
      EXPECT_EQ(f.DescriptionKey, "thematic-break") << c.name;
      EXPECT_EQ(f.Confidence, Confidence::kMedium) << c.name;
      EXPECT_EQ(f.Description,
                "Markdown thematic break found \u2014 students rarely use horizontal rules in documents");
    }
  }
}

}  // namespace
}  // namespace korvane::rules::common
