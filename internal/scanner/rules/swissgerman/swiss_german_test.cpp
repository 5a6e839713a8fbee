/*
 * Tests the swiss-german scanner through the shared rule test helpers. It covers which hits a text
 * yields, with their byte offsets and lengths, every field of one Eszett finding and two quote
 * findings, and the scanner's identity.
 */
#include "internal/scanner/rules/swissgerman/swiss_german.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::swissgerman {
namespace {

using scanner::Confidence;
using scanner::Finding;
using testing::ElementsAre;

// One const scanner serves every test, since Scan is a const member.
const SwissGerman kSwissGerman;

// Offsets and lengths are in UTF-8 bytes. In "Straße" the ß follows four one-byte letters and
// takes two bytes, giving 4+2. Each quotation mark takes three bytes, so in "„Zitat“" the closing
// mark sits at 3 + 5 = 8.
TEST(SwissGermanTest, WhatIsReported) {
  const struct {
    std::string_view text;
    std::vector<Hit> hits;
  } cases[] = {
      {"Straße", {{"eszett", Confidence::kHigh, 4, 2, "ß"}}},
      {"Strasse", {}},
      {"GROẞ", {}},  // the capital Eszett is not looked for
      {"„Zitat“", {{"german-quotes", Confidence::kLow, 0, 3, "„"}, {"german-quotes", Confidence::kLow, 8, 3, "“"}}},
      // English marks: the left one is the German closing mark.
      {"“Zitat”", {{"german-quotes", Confidence::kLow, 0, 3, "“"}}},
      {"‚a‘ ’b’ «c» ‹d›", {}},
      // Eszett first, opening marks before closing marks, whatever the position.
      {"“a„ „Fuß“",
       {{"eszett", Confidence::kHigh, 13, 2, "ß"},
        {"german-quotes", Confidence::kLow, 4, 3, "„"},
        {"german-quotes", Confidence::kLow, 8, 3, "„"},
        {"german-quotes", Confidence::kLow, 0, 3, "“"},
        {"german-quotes", Confidence::kLow, 15, 3, "“"}}},
      // Code is no exception.
      {"`Maß`", {{"eszett", Confidence::kHigh, 3, 2, "ß"}}},
      // OCR garble: digits in the word, or a dotted or dotless i nearby.
      {"Stra1ße", {}},
      {"ı Straße", {}},
      {"İ „Straße“", {{"german-quotes", Confidence::kLow, 3, 3, "„"}, {"german-quotes", Confidence::kLow, 13, 3, "“"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(HitsOf(kSwissGerman, c.text), c.hits) << c.text;
}

TEST(SwissGermanTest, FindingFields) {
  // "Die ", then "Stra", take eight bytes, ß two, then "e" and a space two more, so the opening
  // mark lands at 12. The findings come as Eszett, opening mark, closing mark.
  auto fs = ScanOf(kSwissGerman, "Die Straße „hier“.");
  ASSERT_EQ(fs.size(), 3u);
  const Finding& e = fs[0];
  EXPECT_EQ(e.ScannerID, "swiss-german");
  EXPECT_EQ(e.RuleID, "eszett");
  EXPECT_EQ(e.DescriptionKey, "eszett");
  EXPECT_EQ(e.Confidence, Confidence::kHigh);
  EXPECT_EQ(e.TextFragment, "ß");
  EXPECT_EQ(e.Length, 2);
  EXPECT_EQ(e.Description,
            "Eszett (ß) found — Swiss Standard German always uses \"ss\" instead. AI models trained primarily on "
            "German (Germany) text frequently produce ß.");
  // Only the quote findings get DescriptionArgs; the Eszett finding has none.
  EXPECT_TRUE(e.DescriptionArgs.empty());
  // For a text this short, the expected context is the whole text.
  EXPECT_EQ(e.Context, "Die Straße „hier“.");

  const Finding& q = fs[1];
  EXPECT_EQ(q.ScannerID, "swiss-german");
  EXPECT_EQ(q.RuleID, "german-quotes");
  EXPECT_EQ(q.DescriptionKey, "german-quotes");
  EXPECT_EQ(q.Confidence, Confidence::kLow);
  EXPECT_EQ(q.TextFragment, "„");
  EXPECT_EQ(q.Offset, 12);
  EXPECT_EQ(q.Length, 3);
  EXPECT_EQ(q.Description, "opening German quotation mark „ found — Swiss Standard German uses guillemets («) instead");
  EXPECT_THAT(q.DescriptionArgs,
              ElementsAre(format::Arg(std::string("opening German quotation mark „")), format::Arg(std::string("«"))));
  EXPECT_EQ(fs[2].Description,
            "closing German quotation mark “ found — Swiss Standard German uses guillemets (») instead");
  EXPECT_THAT(fs[2].DescriptionArgs,
              ElementsAre(format::Arg(std::string("closing German quotation mark “")), format::Arg(std::string("»"))));
}

TEST(SwissGermanTest, Identity) {
  auto s = NewSwissGerman();
  EXPECT_EQ(s->ID(), "swiss-german");
  EXPECT_THAT(s->Languages(), ElementsAre("deu"));
  // An empty text yields no findings and no failure.
  EXPECT_TRUE(ScanOf(kSwissGerman, "").empty());
}

}  // namespace
}  // namespace korvane::rules::swissgerman
