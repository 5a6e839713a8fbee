#include "internal/scanner/rules/swissgerman/swiss_german.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvane::rules::swissgerman {
namespace {

using scanner::Confidence;
using scanner::Finding;
using testing::ElementsAre;

std::vector<Finding> ScanText(std::string_view text) {
  auto result = SwissGerman().Scan(Context::Background(), text);
  EXPECT_TRUE(result.has_value());
  return result.value_or(std::vector<Finding>{});
}

// "rule@offset" per finding, in order.
std::vector<std::string> Hits(std::string_view text) {
  std::vector<std::string> out;
  for (const Finding& f : ScanText(text)) out.push_back(f.RuleID + "@" + std::to_string(f.Offset));
  return out;
}

TEST(SwissGermanTest, WhatIsReported) {
  const struct {
    std::string_view text;
    std::vector<std::string> hits;
  } cases[] = {
      {"Straße", {"eszett@4"}},
      {"Strasse", {}},
      {"GROẞ", {}},  // the capital Eszett is not looked for
      {"„Zitat“", {"german-quotes@0", "german-quotes@8"}},
      // English marks: the left one is the German closing mark.
      {"“Zitat”", {"german-quotes@0"}},
      {"‚a‘ ’b’ «c» ‹d›", {}},
      // Eszett first, opening marks before closing marks, whatever the position.
      {"“a„ „Fuß“", {"eszett@13", "german-quotes@4", "german-quotes@8", "german-quotes@0", "german-quotes@15"}},
      // Code is no exception.
      {"`Maß`", {"eszett@3"}},
      // OCR garble: digits in the word, or a dotted or dotless i nearby.
      {"Stra1ße", {}},
      {"ı Straße", {}},
      {"İ „Straße“", {"german-quotes@3", "german-quotes@13"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Hits(c.text), c.hits) << c.text;
}

TEST(SwissGermanTest, FindingFields) {
  auto fs = ScanText("Die Straße „hier“.");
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
  EXPECT_TRUE(e.DescriptionArgs.empty());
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
  EXPECT_TRUE(ScanText("").empty());
}

}  // namespace
}  // namespace korvane::rules::swissgerman
