/*
 * Exercises ScanRunes and ScanPatterns over ScanText inputs. Rune tests check that findings come
 * grouped by table row and then by offset, carry a context window widened to whole characters, and
 * pass through an accept callback. Pattern tests check scoring by raw count or per-thousand-word
 * density against MinMatches and the thresholds, the tie at equal starts, dropping of matches that
 * start in code spans, offsets mapped back past bold markers, and fragments cut at 100 bytes.
 * Offsets, Words and Times build inputs and read results.
 */
#include "internal/scanner/textutil/scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/platform/regex/regex.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::textutil {
namespace {

using scanner::Confidence;
using scanner::Finding;
using testing::ElementsAre;

std::vector<std::int64_t> Offsets(const std::vector<Finding>& fs) {
  std::vector<std::int64_t> out;
  for (const Finding& f : fs) out.push_back(f.Offset);
  return out;
}

// Each "wort " adds one word and five bytes, so Words(n) adds exactly n to a word count.
std::string Words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "wort ";
  return s;
}

// The em dash row comes first; std::span(kTable, 1) is that row alone.
const RuneRule kTable[] = {
    {U'—', "em-dash", "em-dash", "Em dash", Confidence::kMedium},
    {U'…', "ellipsis", "ellipsis-char", "Ellipsis", Confidence::kLow},
};

TEST(ScanRunesTest, GroupsByRowThenTextOrder) {
  std::string text = "a…b—c…d—";
  auto fs = ScanRunes(ScanText(text), kTable);
  ASSERT_EQ(fs.size(), 4u);
  EXPECT_EQ(fs[0].RuleID, "em-dash");
  EXPECT_EQ(fs[1].RuleID, "em-dash");
  EXPECT_EQ(fs[2].RuleID, "ellipsis-char");
  // Both characters take three bytes, so in "a…b—c…d—" the ellipses sit at 1 and 9 and the em
  // dashes at 5 and 13; row order puts 5 and 13 first.
  EXPECT_THAT(Offsets(fs), ElementsAre(5, 13, 1, 9));
  EXPECT_EQ(fs[0].Length, 3);
  EXPECT_EQ(fs[0].TextFragment, "—");
  EXPECT_EQ(fs[0].DescriptionKey, "em-dash");
  EXPECT_EQ(fs[0].Confidence, Confidence::kMedium);
  EXPECT_EQ(fs[0].Context, text);
  EXPECT_TRUE(fs[0].DescriptionArgs.empty());
  EXPECT_EQ(fs[0].Page, 0);
}

TEST(ScanRunesTest, ContextReaches120BytesEachSideInWholeCharacters) {
  // "—" at 200: the window [80, 320) has both edges inside an umlaut.
  std::string text =
      std::string(79, 'x') + "ä" + std::string(119, 'y') + "—" + std::string(116, 'z') + "ü" + std::string(50, 'w');
  ASSERT_EQ(text.substr(200, 3), "—");
  auto fs = ScanRunes(ScanText(text), std::span(kTable, 1));
  ASSERT_EQ(fs.size(), 1u);
  // 200 - 120 = 80 is the second byte of "ä" (79..80) and 200 + 120 = 320 is the second byte of
  // "ü" (319..320), so the window widens to [79, 321).
  EXPECT_EQ(fs[0].Context, text.substr(79, 321 - 79));
  std::string near_start = "ab—";
  EXPECT_EQ(ScanRunes(ScanText(near_start), std::span(kTable, 1))[0].Context, near_start);
}

TEST(ScanRunesTest, AcceptTestFiltersOccurrences) {
  std::string text = "a — `b — c` —";
  SpanSet code = BuildCodeSpans(text);
  // The code span runs over bytes 6 to 14, so only the dash at 9 is refused.
  auto fs = ScanRunes(ScanText(text), std::span(kTable, 1),
                      [&](std::string_view, std::int64_t off, char32_t) { return !code.Contains(off); });
  EXPECT_THAT(Offsets(fs), ElementsAre(2, 16));
}

// Patterns have static storage duration. The first alone is the fixture's
// usual list; the three together try equal starts.
const regex::Pattern kGrunde[] = {R"(\bim Grunde\b)", R"(\bim Grunde genommen\b)", R"(m Grunde)"};
const regex::Pattern kWide[] = {R"(im Grunde \S+ x)"};
const regex::Pattern kLong[] = {R"(a{150})"};
const regex::Pattern kUmlauts[] = {R"(a{99}(?:ü)+)"};

// A rule on the first pattern alone with thresholds 3 and 5; MinMatches and the density flag vary
// per test.
struct PatternFixture {
  PatternRule Rule(std::int64_t min, bool per_thousand = false) const {
    PatternRule r;
    r.ScannerID = "hedging-stack";
    r.RuleID = "hedging-stack";
    r.Description = "Hedging";
    r.Patterns = std::span(kGrunde).first(1);
    r.MinMatches = min;
    r.MediumThreshold = 3;
    r.HighThreshold = 5;
    r.PerThousandWords = per_thousand;
    return r;
  }
};

// Each "im Grunde. " adds two words and one match.
std::string Times(const std::string& phrase, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += phrase + ". ";
  return s;
}

TEST(ScanPatternsTest, CountAndDensityScores) {
  PatternFixture fx;
  // Six phrase words plus 394 make 400 words with three matches, which meet the medium threshold
  // of 3 by count; the per-thousand rule on this text gives medium too.
  std::string text400 = Times("im Grunde", 3) + Words(394);
  auto fs = ScanPatterns(ScanText(text400), fx.Rule(2));
  ASSERT_EQ(fs.size(), 3u);
  EXPECT_EQ(fs[0].Confidence, Confidence::kMedium);  // score 3
  EXPECT_EQ(ScanPatterns(ScanText(text400), fx.Rule(2, true))[0].Confidence, Confidence::kMedium);

  std::string five = Times("im Grunde", 5) + Words(2490);  // 2500 words: density 2.0
  EXPECT_TRUE(ScanPatterns(ScanText(five), fx.Rule(5, true)).empty());
  EXPECT_EQ(ScanPatterns(ScanText(five), fx.Rule(5)).size(), 5u);

  // Seven matches in 2500 words; a score of 2 clears MinMatches 2 but not the medium threshold 3,
  // so the findings are low.
  std::string seven = Times("im Grunde", 7) + Words(2486);  // density 2.8 -> score 2
  auto dense = ScanPatterns(ScanText(seven), fx.Rule(2, true));
  ASSERT_EQ(dense.size(), 7u);
  EXPECT_EQ(dense[0].Confidence, Confidence::kLow);

  EXPECT_TRUE(ScanPatterns(ScanText(""), fx.Rule(0, true)).empty());  // no words
  EXPECT_TRUE(ScanPatterns(ScanText("im Grunde"), fx.Rule(2)).empty());
}

TEST(ScanPatternsTest, EqualStartsGoToTheEarlierPattern) {
  PatternFixture fx;
  PatternRule r = fx.Rule(1);
  r.Patterns = kGrunde;
  std::string text = "Es ist im Grunde genommen gut.";
  // Patterns 0 and 1 both match at 7 and only the earlier one is kept, while pattern 2, starting
  // at 8, is a finding of its own.
  auto fs = ScanPatterns(ScanText(text), r);
  ASSERT_EQ(fs.size(), 2u);
  EXPECT_EQ(fs[0].TextFragment, "im Grunde");
  EXPECT_EQ(fs[1].TextFragment, "m Grunde");
  EXPECT_EQ(fs[1].Offset, fs[0].Offset + 1);
}

TEST(ScanPatternsTest, CodeSpansDropMatchesThatStartInside) {
  PatternFixture fx;
  PatternRule r = fx.Rule(1);
  r.Patterns = kWide;
  r.SkipCodeSpans = true;
  // The first starts inside the code span and runs past it; the second
  // starts before a span and runs into it.
  std::string text = "`im Grunde` a x und im Grunde `b x`";
  auto fs = ScanPatterns(ScanText(text), r);
  ASSERT_EQ(fs.size(), 1u);
  // The kept match starts at 20, before the code span at 30 that it runs into.
  EXPECT_EQ(fs[0].Offset, 20);
  r.SkipCodeSpans = false;
  EXPECT_EQ(ScanPatterns(ScanText("```\nim Grunde a x\n```\n"), r).size(), 1u);
}

TEST(ScanPatternsTest, BoldMarkersAreMappedBack) {
  PatternFixture fx;
  std::string text = "Das ist **im Grunde** so.";
  auto fs = ScanPatterns(ScanText(text), fx.Rule(1));
  ASSERT_EQ(fs.size(), 1u);
  // In the stripped text "Das ist im Grunde so." the match is [8, 17); 8 corresponds to 10, past
  // the opening marker, and 17 to 21, past the closing one.
  EXPECT_EQ(fs[0].Offset, 10);
  EXPECT_EQ(fs[0].Length, 11);  // includes the closing marker
  EXPECT_EQ(fs[0].TextFragment, "im Grunde");
  EXPECT_EQ(fs[0].Context, text);
}

TEST(ScanPatternsTest, LongFragmentsAreCutAt100Bytes) {
  PatternRule r;
  r.Patterns = kLong;
  r.MinMatches = 1;
  auto fs = ScanPatterns(ScanText(std::string(150, 'a')), r);
  ASSERT_EQ(fs.size(), 1u);
  // The fragment is cut, but the length still covers the whole match.
  EXPECT_EQ(fs[0].TextFragment, std::string(100, 'a') + "...");
  EXPECT_EQ(fs[0].Length, 150);

  // A cut that would split a character goes back to its start.
  r.Patterns = kUmlauts;
  // "ü" takes bytes 99 and 100, so a cut at 100 would split it and falls back to 99.
  fs = ScanPatterns(ScanText(std::string(99, 'a') + "üüü"), r);
  ASSERT_EQ(fs.size(), 1u);
  EXPECT_EQ(fs[0].TextFragment, std::string(99, 'a') + "...");
}

}  // namespace
}  // namespace korvane::textutil
