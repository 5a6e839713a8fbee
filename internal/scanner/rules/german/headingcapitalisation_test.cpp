/*
 * Tests the English-title-case heading rule through ScanOf. It covers which Markdown lines count
 * as offending headings, the exact fields of a finding, and how shared confidence grows with the
 * heading count. It also checks that fenced code blocks hide heading-shaped lines and that long
 * titles are cut by characters.
 */
#include "internal/scanner/rules/german/headingcapitalisation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::german {
namespace {

using scanner::Confidence;
using scanner::Finding;

const HeadingCapitalisation kHeadings;

TEST(HeadingCapitalisationTest, WhichHeadingsAreReported) {
  const struct {
    std::string_view line;
    // True means the single line yields exactly one finding; false means none.
    bool reported;
  } cases[] = {
      {"## Die Rolle Der Medien", true},
      {"## Die Rolle der Medien", false},
      {"## Die Grundlagen", false},        // two fields; the first is never tested
      {"## 1. Die Methode", true},         // the number is the first field
      {"## Was Sie Wissen Müssen", true},  // the formal pronoun counts too
      {"## Analyse (Der Daten)", true},    // brackets are trimmed
      {"## **Theorie** Und Praxis", true},
      {"## Theorie __und__ Praxis", false},
      {"  ### Über Uns Und Euch ###", true},
      {"# Leben Für Die Kunst", true},
      {"# Leben Fuer Kunst", true},
      {"# Leben \"Über\" Kunst", true},
      {"# Leben ÜBER Kunst", true},  // the lower-cased whole word is a function word
      {"# Leben Überall Kunst", false},
      {"####### Die Rolle Der Medien", false},  // seven hashes
      {"##Die Rolle Der Medien", false},        // no white space after the hashes
      {"Die Rolle Der Medien", false},
      {"- ## Die Rolle Der Medien", false},
      {"## Die Rolle Der Medien\r", true},
      {"## Die  Rolle\tDer\u00a0Medien", true},  // fields split at any Unicode white space
  };
  // Each line is scanned alone as the whole document.
  for (const auto& c : cases) {
    EXPECT_EQ(ScanOf(kHeadings, c.line).size(), c.reported ? 1u : 0u) << c.line;
  }
}

TEST(HeadingCapitalisationTest, FindingFields) {
  // The heading starts after "Text\n", and it keeps its leading blanks, closing hashes and CRLF
  // ending.
  const std::string text = "Text\n  ### Über Uns Und Euch ###\r\nmehr\n";
  auto fs = ScanOf(kHeadings, text);
  ASSERT_EQ(fs.size(), 1u);
  const Finding& f = fs[0];
  EXPECT_EQ(f.ScannerID, "heading-capitalisation-english-style");
  EXPECT_EQ(f.RuleID, "heading-capitalisation-english-style");
  EXPECT_EQ(f.DescriptionKey, "heading-capitalisation-english-style");
  EXPECT_EQ(f.Description,
            "Heading capitalised in English Title Case — German headings use sentence case (only first word and "
            "nouns capitalised)");
  // Low, because a single reported heading is below the count of two that CountConfidence needs
  // for medium.
  EXPECT_EQ(f.Confidence, Confidence::kLow);
  // TrimSpace drops the leading blanks and the carriage return but keeps the hashes.
  EXPECT_EQ(f.TextFragment, "### Über Uns Und Euch ###");
  // 5 is the byte length of "Text\n".
  EXPECT_EQ(f.Offset, 5);
  // The line has 28 characters but 29 bytes, because Ü takes two bytes in UTF-8, and Length counts
  // bytes.
  EXPECT_EQ(f.Length, 29);  // leading blanks, closing hashes and the carriage return
  // The whole text is well within 200 bytes on either side of the offset, so the context is all of
  // it.
  EXPECT_EQ(f.Context, text);
  EXPECT_TRUE(f.DescriptionArgs.empty());
}

TEST(HeadingCapitalisationTest, ConfidenceGrowsWithTheNumberOfHeadings) {
  const struct {
    int headings;
    Confidence confidence;
  } cases[] = {{1, Confidence::kLow}, {2, Confidence::kMedium}, {3, Confidence::kMedium}, {4, Confidence::kHigh}};
  for (const auto& c : cases) {
    std::string text;
    // Each title, such as "Kapitel 0 Und Mehr", has four fields with a capitalised "Und" after the
    // first.
    for (int i = 0; i < c.headings; ++i) text += "## Kapitel " + std::to_string(i) + " Und Mehr\ntext\n";
    auto fs = ScanOf(kHeadings, text);
    ASSERT_EQ(fs.size(), static_cast<std::size_t>(c.headings));
    // Confidence is computed once from the total count, so every finding in one scan carries the
    // same value.
    for (const Finding& f : fs) EXPECT_EQ(f.Confidence, c.confidence);
  }
}

// A heading-shaped line in a fenced block is code (a prompt, a comment):
// it is not reported and does not raise the confidence of the headings.
TEST(HeadingCapitalisationTest, FencedBlocksHoldNoHeadings) {
  // Outside a fence, each line would be reported, through "Der", "Die" and "Den".
  const std::string comments = "# Die Liste Der Pakete\n# Holt Die Daten\n# Prüft Den Schlüssel\n";
  const struct {
    std::string_view name;
    std::string text;
    std::vector<std::int64_t> offsets;
  } cases[] = {
      {"comments in a fence", "```sh\n" + comments + "```\n## Die Rolle Der Medien\n", {74}},
      {"comments in a tilde fence", "~~~\n" + comments + "~~~\n## Die Rolle Der Medien\n", {72}},
      {"fence never closed", "## Die Rolle Der Medien\n```\n" + comments, {0}},
      {"heading after the fence", "```\n# x\n```\n## Die Rolle Der Medien\n", {12}},
  };
  for (const auto& c : cases) {
    std::vector<std::int64_t> offsets;
    for (const Finding& f : ScanOf(kHeadings, c.text)) {
      offsets.push_back(f.Offset);
      // Low in every case, because the fenced lines add nothing to the count.
      EXPECT_EQ(f.Confidence, Confidence::kLow) << c.name;
    }
    EXPECT_EQ(offsets, c.offsets) << c.name;
  }
}

TEST(HeadingCapitalisationTest, LongTitlesAreCutAt100Characters) {
  // "Und" is the capitalised function word that triggers the rule. The two-byte Ä makes byte and
  // character counts differ, so the test shows the cut is by runes.
  std::string title = "## Die Und";
  while (unicode::RuneCount(title) < 120) title += " Ärger";
  auto fs = ScanOf(kHeadings, title);
  ASSERT_EQ(fs.size(), 1u);
  // 100 runes kept plus the three-character "..." marker.
  EXPECT_EQ(unicode::RuneCount(fs[0].TextFragment), 103u);
  EXPECT_TRUE(fs[0].TextFragment.ends_with("..."));
  // The kept part must be an untouched prefix of the line; TrimSpace has nothing to remove because
  // the line starts with "##".
  EXPECT_TRUE(title.starts_with(fs[0].TextFragment.substr(0, fs[0].TextFragment.size() - 3)));
}

}  // namespace
}  // namespace korvane::rules::german
