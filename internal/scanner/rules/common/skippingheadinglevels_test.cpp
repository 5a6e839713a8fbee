/*
 * Tests the skipping-heading-levels rule on small texts. It checks each reported jump by rule ID,
 * confidence, offset, length and fragment, and checks how fenced code, dot leaders and lines of
 * hashes alone affect the last level. Page markers decide whether a skip is reported at all. The
 * finding's description, arguments and cut fragment are checked as well.
 */
#include "internal/scanner/rules/common/skippingheadinglevels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Serves both as the expected rule ID and as the expected description key.
constexpr const char* kID = "skipping-heading-levels";

TEST(SkippingHeadingLevelsTest, Skips) {
  const SkippingHeadingLevels rule;
  struct Case {
    const char* name;
    std::string text;
    std::vector<Hit> want;
  };
  const std::vector<Case> cases = {
      {"one level skipped", "# Titel\n### Teil", {{kID, Confidence::kMedium, 8, 8, "### Teil"}}},
      {"two levels skipped", "# Titel\n#### Teil", {{kID, Confidence::kHigh, 8, 9, "#### Teil"}}},
      {"one level down", "# Titel\n## Teil\n### Unterteil", {}},
      {"going back up", "### Teil\n# Titel\n## Teil", {}},
      {"first heading is never reported", "Text\n#### Teil", {}},
      {"hashes alone set the start", "#\n### Teil", {{kID, Confidence::kMedium, 2, 8, "### Teil"}}},
      {"indented heading", "# Titel\n   ###   Teil  \nText", {{kID, Confidence::kMedium, 11, 15, "### Teil"}}},
      {"indented last line is clipped", "# A\n  ### B", {{kID, Confidence::kMedium, 6, 5, "### B"}}},
      {"dot leader is ignored", "# Titel\n### Inhalt ....... 3\n## Teil", {}},
      {"dot leader keeps the last level",
       "# Titel\n## Inhalt .... 3\n### Teil",
       {{kID, Confidence::kMedium, 25, 8, "### Teil"}}},
      {"three dots are no leader", "# Titel\n### Und dann...", {{kID, Confidence::kMedium, 8, 15, "### Und dann..."}}},
      {"seven hashes and hashes before text are no heading", "# Titel\n####### Sieben\n#Wort\n## Teil", {}},
      {"tab after hashes", "# Titel\n###\tTeil", {{kID, Confidence::kMedium, 8, 8, "### Teil"}}},
      // A line in a fenced block is code: a shell prompt "# ..." there sets
      // no level, while a page marker there still turns the page.
      {"prompt in a fence", "## Pakete\n```\n# apt-get install mc vim\n```\n### Teil", {}},
      {"indented prompt in a fence", "## Pakete\n```\n  # root\n```\n### Teil", {}},
      {"hashes alone in a fence", "## Pakete\n```\n#\n```\n### Teil", {}},
      {"heading after a fence", "# Titel\n```\n## x\n```\n### Teil", {{kID, Confidence::kMedium, 21, 8, "### Teil"}}},
      {"fence never closed", "## Pakete\n```\n# root\n### Teil\n#### Mehr", {}},
      {"tilde fence, backticks inside", "## Pakete\n~~~\n# root\n```\n~~~\n### Teil", {}},
      {"marker in a fence turns the page",
       "<!-- page 1 -->\n# A\n```\n<!-- page 2 -->\n```\n### B",
       {{kID, Confidence::kMedium, 44, 5, "### B"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitsOf(rule, c.text), c.want) << c.name;
  }
}

TEST(SkippingHeadingLevelsTest, PageMarkers) {
  const SkippingHeadingLevels rule;
  struct Case {
    const char* name;
    std::string text;
    std::size_t want_findings;
  };
  const std::vector<Case> cases = {
      {"skip before the first marker", "# A\n### B\n<!-- page 2 -->\nText", 0},
      {"skip on page 1", "<!-- page 1 -->\n# A\n### B", 0},
      {"skip on page 2", "<!-- page 1 -->\n# A\n<!-- page 2 -->\n### B", 1},
      {"escaped marker", "\\<\\!-- page 2 --\\>\n# A\n### B", 1},
      {"marker inside a line counts as present", "Text <!-- page 3 --> mehr\n# A\n### B", 0},
      {"too large a number keeps the page", "<!-- page 2 -->\n<!-- page 99999999999999999999 -->\n# A\n### B", 1},
      {"back to page 1", "<!-- page 2 -->\n<!-- page 1 -->\n# A\n### B", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanOf(rule, c.text).size(), c.want_findings) << c.name;
  }
}

TEST(SkippingHeadingLevelsTest, FindingFields) {
  const SkippingHeadingLevels rule;
  // h2 to h5 skips two levels; the 86-byte fragment is cut to its first 80 bytes and "..." is
  // added.
  std::vector<scanner::Finding> findings = ScanOf(rule, "## Einleitung\n##### " + std::string(80, 'x'));
  ASSERT_EQ(findings.size(), 1u);
  const scanner::Finding& f = findings[0];
  EXPECT_EQ(f.Description,
            "Heading skips from h2 to h5 (2 level(s) skipped) \u2014 AI chatbots produce inconsistent heading "
            "hierarchies");
  EXPECT_EQ(f.DescriptionArgs, (std::vector<format::Arg>{std::int64_t{2}, std::int64_t{5}, std::int64_t{2}}));
  EXPECT_EQ(f.TextFragment, "##### " + std::string(74, 'x') + "...");
  EXPECT_EQ(f.DescriptionKey, kID);
  // The 80-byte cut never splits a character: byte 80 falls into the "ä"
  // here, which is left out whole.
  findings = ScanOf(rule, "# A\n### " + std::string(75, 'x') + "\u00e4\u00f6\u00fc");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].TextFragment, "### " + std::string(75, 'x') + "...");
  // With 74 x, "ä" fills bytes 79 and 80 and stays, while "ö" is dropped.
  findings = ScanOf(rule, "# A\n### " + std::string(74, 'x') + "\u00e4\u00f6\u00fc");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].TextFragment, "### " + std::string(74, 'x') + "\u00e4...");
  EXPECT_THAT(ScanOf(rule, ""), IsEmpty());
}

}  // namespace
}  // namespace korvane::rules::common
