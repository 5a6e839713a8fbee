// ai-vocabulary and promotional-language: phrase search, containment,
// density limits and the summary fragments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/german/aivocabulary.h"
#include "internal/scanner/rules/german/promotionallanguage.h"
#include "internal/scanner/rules/rule_test_util.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::german {
namespace {

using scanner::Confidence;
using scanner::Finding;
using testing::ElementsAre;

// One instance of each phrase rule, shared by all the tests below.
const AIVocabulary kAI;
const PromotionalLanguage kPromo;

// `text` followed by filler words up to `words` words in all.
std::string PadTo(std::string text, int words) {
  // The space keeps the last word of `text` apart from the first filler word. "zudem zudem zudem"
  // padded to 1000 words gets 997 copies of "wort ".
  text += " ";
  for (auto n = textutil::CountWords(text); n < words; ++n) text += "wort ";
  EXPECT_EQ(textutil::CountWords(text), words);
  return text;
}

// Density here is kept hits * 1000 / words, with no floor on the word count. Each row's comment
// gives that value, and the limits are 3, 5 and 8.
TEST(AIVocabularyTest, DensityLimits) {
  const struct {
    std::string text;
    bool reports;
    Confidence confidence;
  } cases[] = {
      {"zudem zudem", false, Confidence::kLow},                            // two hits never report
      {PadTo("zudem zudem zudem", 1000), true, Confidence::kLow},          // 3.0
      {PadTo("zudem zudem zudem", 1001), false, Confidence::kLow},         // 2.997
      {PadTo("zudem zudem zudem", 601), true, Confidence::kLow},           // 4.99
      {PadTo("zudem zudem zudem", 600), true, Confidence::kMedium},        // 5.0
      {PadTo("zudem zudem zudem zudem", 501), true, Confidence::kMedium},  // 7.98
      {PadTo("zudem zudem zudem zudem", 500), true, Confidence::kHigh},    // 8.0
      {PadTo("zudem zudem zudem", 20), true, Confidence::kHigh},           // short texts are not padded
      {"", false, Confidence::kLow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40) + " / " + std::to_string(textutil::CountWords(c.text)));
    auto fs = ScanOf(kAI, c.text);
    // A rule gives at most one finding per text, however many hits it has.
    ASSERT_EQ(fs.size(), c.reports ? 1u : 0u);
    if (c.reports) {
      EXPECT_EQ(fs[0].Confidence, c.confidence);
    }
  }
}

TEST(AIVocabularyTest, FindingFields) {
  // The hits are "Zudem", "zudem" and "ZUDEM", counted alike after lower-casing: 3 hits in 400
  // words give 7.5 per thousand, which is medium.
  std::string text = PadTo("Das ist gut. Zudem ist es neu, zudem billig und ZUDEM schnell.", 400);
  auto fs = ScanOf(kAI, text);
  ASSERT_EQ(fs.size(), 1u);
  const Finding& f = fs[0];
  EXPECT_EQ(f.ScannerID, "ai-vocabulary");
  EXPECT_EQ(f.RuleID, "ai-vocabulary");
  EXPECT_EQ(f.DescriptionKey, "ai-vocabulary");
  EXPECT_EQ(f.Confidence, Confidence::kMedium);
  // The tier name is followed by its phrase, listed once even though it occurs three times.
  EXPECT_EQ(f.TextFragment, "connectors: zudem");
  EXPECT_EQ(f.Description, "AI-characteristic vocabulary detected — 3 matches in ~400 words (7.5 per 1000 words)");
  EXPECT_THAT(f.DescriptionArgs,
              ElementsAre(format::Arg(std::int64_t{3}), format::Arg(std::int64_t{400}), format::Arg(7.5)));
  // The first hit follows "Das ist gut. ", which is 13 bytes.
  EXPECT_EQ(f.Offset, 13);
  EXPECT_EQ(f.Length, 5);
  EXPECT_EQ(f.Context, textutil::ExtractContext(text, 13, 200));
}

struct FragmentCase {
  std::string_view text;
  std::int64_t count;
  std::string_view fragment;
};

// count is DescriptionArgs[0], the number of kept hits. The fragment lists the tiers in table
// order and the distinct phrases in order of position.
TEST(AIVocabularyTest, WhatCountsAndHowItIsSummarised) {
  const FragmentCase cases[] = {
      // No word boundaries.
      {"Fernerkundung, Mosaikstein und zudem.", 3, "connectors: ferner, zudem; vocabulary: mosaik"},
      // Umlaut and digraph forms are different phrases; a tier shows two.
      {"darüber hinaus, darueber hinaus, zudem, ferner", 4, "connectors: darüber hinaus, darueber hinaus"},
      // Tiers in fixed order, phrases in order of position.
      {"mosaik, zudem, ferner, eine zentrale rolle", 4,
       "connectors: zudem, ferner; inflation: eine zentrale rolle; vocabulary: mosaik"},
      // A hit inside a longer hit is dropped.
      {"maßgeblich beeinflusst, massgeblich beeinflusst, zudem", 3,
       "connectors: zudem; inflation: maßgeblich beeinflusst, massgeblich beeinflusst"},
      {"nimmt einen hohen stellenwert ein; nimmt einen hohen stellenwert ein; zudem", 3,
       "connectors: zudem; inflation: nimmt einen hohen stellenwert ein"},
      // Bold markers are removed before the search.
      {"**zudem** und **darüber** hinaus und ferner", 3, "connectors: zudem, darüber hinaus"},
      {"zudem zudem zudem zudem zudem zudem zudem zudem zudem zudem", 10, "connectors: zudem"},
      {"zudemzudemzudem", 3, "connectors: zudem"},
  };
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto fs = ScanOf(kAI, c.text);
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0].TextFragment, c.fragment);
    // Checks the kept-hit count, which counts repeats, unlike the fragment.
    EXPECT_EQ(std::get<std::int64_t>(fs[0].DescriptionArgs[0]), c.count);
  }
}

TEST(AIVocabularyTest, PhrasesMustBeWrittenAsListed) {
  // Broken by a line feed or by two spaces: only "zudem" twice remains.
  for (std::string_view text : {"darüber\nhinaus zudem zudem", "darüber  hinaus zudem zudem"}) {
    EXPECT_TRUE(ScanOf(kAI, text).empty()) << text;
  }
}

TEST(AIVocabularyTest, PositionsSurviveLowerCasingThatChangesLength) {
  // "İ" (two bytes) lower-cases to "i" (one byte); "ẞ" (three) to "ß" (two).
  std::string text = "İİİİ ẞ **zudem** zudem zudem";
  auto fs = ScanOf(kAI, text);
  ASSERT_EQ(fs.size(), 1u);
  EXPECT_EQ(text.substr(static_cast<std::size_t>(fs[0].Offset), 5), "zudem");
  EXPECT_EQ(fs[0].Offset, 15);
  // In place up to the first such character, shifted after it.
  fs = ScanOf(kAI, "ÄPFEL İ ZUDEM zudem zudem");
  ASSERT_EQ(fs.size(), 1u);
  EXPECT_EQ(fs[0].Offset, 10);
  // A phrase with bold around one word keeps the phrase's length.
  fs = ScanOf(kAI, "İ **darüber** hinaus, zudem, ferner");
  ASSERT_EQ(fs.size(), 1u);
  // "İ " takes 3 bytes and the opening "**" 2 more. The length is that of "darüber hinaus" (8 + 1
  // + 6 bytes), not of the document span with the closing "**".
  EXPECT_EQ(fs[0].Offset, 5);
  EXPECT_EQ(fs[0].Length, 15);
}

TEST(PromotionalLanguageTest, FindingAndFragment) {
  std::string text =
      "Ein bahnbrechend einzigartig brillant herausragend beispiellos bahnbrechend Werk, ein Meilenstein.";
  auto fs = ScanOf(kPromo, text);
  ASSERT_EQ(fs.size(), 1u);
  const Finding& f = fs[0];
  EXPECT_EQ(f.ScannerID, "promotional-language");
  EXPECT_EQ(f.RuleID, "promotional-language");
  EXPECT_EQ(f.DescriptionKey, "promotional-language");
  EXPECT_EQ(f.TextFragment, "superlative: bahnbrechend, einzigartig, brillant (+2 more); grandiose: meilenstein");
  EXPECT_EQ(f.Confidence, Confidence::kHigh);
  EXPECT_THAT(f.DescriptionArgs, ElementsAre(format::Arg(std::int64_t{7}), format::Arg(700.0)));
  EXPECT_EQ(f.Description,
            "7 promotional/advertising terms found (700.0 per 1000 words) — academic text should not read like "
            "marketing copy");
  // "Ein " is 4 bytes, and "bahnbrechend" is 12.
  EXPECT_EQ(f.Offset, 4);
  EXPECT_EQ(f.Length, 12);
}

TEST(PromotionalLanguageTest, ContainedAndPartialWords) {
  // "dynamisch" is found inside "thermodynamisch" because there are no word boundaries.
  // "beeindruckend" inside "nachhaltig beeindruckend" is dropped as contained, yet it counts on
  // its own in the second row.
  const FragmentCase cases[] = {
      {"nachhaltig beeindruckend, thermodynamisch, innovativ", 3,
       "advertising: nachhaltig beeindruckend, dynamisch, innovativ"},
      {"Äusserst vielversprechend, aeusserst vielversprechend, beeindruckend", 3,
       "superlative: beeindruckend; advertising: äusserst vielversprechend, aeusserst vielversprechend"},
  };
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto fs = ScanOf(kPromo, c.text);
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0].TextFragment, c.fragment);
    EXPECT_EQ(std::get<std::int64_t>(fs[0].DescriptionArgs[0]), c.count);
  }
  // Two hits stay below the minimum of 3.
  EXPECT_TRUE(ScanOf(kPromo, "innovativ innovativ").empty());
}

}  // namespace
}  // namespace korvane::rules::german
