// The six pattern rules: what their patterns count and how their settings
// turn a count into findings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "internal/scanner/rules/german/emptytransitionsentence.h"
#include "internal/scanner/rules/german/hedgingstack.h"
#include "internal/scanner/rules/german/negativeparallelism.h"
#include "internal/scanner/rules/german/sentencestartercascade.h"
#include "internal/scanner/rules/german/superficialanalysis.h"
#include "internal/scanner/rules/german/vagueattribution.h"
#include "internal/scanner/rules/rule_test_util.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::german {
namespace {

using scanner::Confidence;
using scanner::Finding;

// One instance of each of the six rules, shared by every test and used only through const calls.
const EmptyTransitionSentence kEmptyTransition;
const HedgingStack kHedging;
const NegativeParallelism kNegative;
const SentenceStarterCascade kStarter;
const SuperficialAnalysis kSuperficial;
const VagueAttribution kVague;

// `sentence` on `times` lines of its own: enough for every rule's minimum,
// in far fewer than 1000 words, so that each match counts in full.
std::string Repeated(std::string_view sentence, int times) {
  std::string s;
  // Each copy ends with "\n", so every sentence stands on its own line; for example,
  // Repeated("a.", 2) gives "a.\na.\n".
  for (int i = 0; i < times; ++i) (s += sentence) += "\n";
  return s;
}

// Six copies of a one-match sentence reach every minimum the threshold test shows (the highest is
// 5, for hedging), so a sentence that matches always reports.
constexpr int kRepeats = 6;

struct CountCase {
  const scanner::Scanner* rule;
  std::string_view sentence;
  // Matches per single copy, so the expected number of findings is matches times kRepeats.
  int matches;                // per sentence
  std::string_view fragment;  // of the first finding, when not empty
};

// Because six copies clear each minimum, every match becomes one finding, and a row with 0 proves
// that the sentence matches nothing at all.
TEST(GermanPatternRulesTest, CountsPerSentence) {
  // The fragments show the exact span: starter matches take in the punctuation and spaces before
  // the word, and the ASCII \w stops inside umlauted words.
  const CountCase cases[] = {
      // Pattern 1 from "nicht", pattern 2 from "Es": two starts.
      {&kNegative, "Es geht nicht nur um Kosten, sondern auch um Zeit.", 2, "nicht nur um Kosten, sondern auch"},
      {&kNegative, "Es geht nicht nur um Kosten. Sondern auch um Zeit.", 0, ""},
      {&kNegative, "Das hat weder Sinn noch Zweck.", 1, "weder Sinn noch"},
      // Patterns 1 and 2 both start at "was"; only the first counts.
      {&kSuperficial, "Das steht fest, was die Bedeutung der Methode zeigt.", 1, "was die Bedeutung der Methode zeigt"},
      {&kSuperficial, "Das ist etwas, das die Lage zeigt.", 0, ""},  // no boundary inside "etwas"
      {&kSuperficial, "Das Ergebnis, was wiederum neu ist.", 1, ", was wiederum"},
      // Pattern 4 from "könnte", pattern 1 from "vielleicht".
      {&kHedging, "Das könnte vielleicht stimmen.", 2, "vielleicht"},
      {&kHedging, "Das ist höchstwahrscheinlich so.", 0, ""},  // no boundary before "wahr"
      {&kHedging, "Das ist im Großen und Ganzen richtig.", 1, "im Großen und Ganzen"},
      {&kHedging, "Das ist IM GROSSEN UND GANZEN richtig.", 1, "IM GROSSEN UND GANZEN"},
      {&kStarter, "Zudem ist das so.", 1, "Zudem"},
      {&kStarter, "Das ist gut. zudem ist es neu.", 1, ". zudem"},
      {&kStarter, "Das ist gut!  Überdies ist es neu.", 1, "!  Überdies"},
      {&kStarter, "Hinweis: Zudem ist es neu.", 0, ""},
      {&kStarter, "„Zudem ist es neu“, sagt sie.", 0, ""},
      {&kStarter, "Das ist Zudem-Material.", 0, ""},
      // \w is ASCII: it cannot take the ü, and takes "zun" of "zunächst".
      {&kEmptyTransition, "Lassen Sie uns über die Folgen sprechen.", 0, ""},
      {&kEmptyTransition, "Lassen Sie uns zunächst beginnen.", 1, "Lassen Sie uns zun"},
      {&kEmptyTransition, "Betrachten wir nun die Lage.", 1, "Betrachten wir nun "},
      {&kEmptyTransition, "Im Folgenden wird die Methode kurz erläutert.", 1,
       "Im Folgenden wird die Methode kurz erläutert"},
      {&kEmptyTransition, "Das war es. Nun zu den Zahlen.", 1, ". Nun zu"},
      {&kVague, "Laut vielen Experten ist das so.", 1, "Laut vielen Experten"},
      {&kVague, "Es herrscht breiter Konsens darüber.", 1, "Es herrscht breiter Konsens"},
      {&kVague, "Meyer (2020) zeigt das.", 0, ""},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(std::string(c.rule->ID()) + ": " + std::string(c.sentence));
    auto fs = ScanOf(*c.rule, Repeated(c.sentence, kRepeats));
    // ASSERT rather than EXPECT, so that fs[0] is never read when the count is wrong.
    ASSERT_EQ(fs.size(), static_cast<std::size_t>(c.matches * kRepeats));
    if (!c.fragment.empty()) {
      // fs[0] comes from the earliest pattern, not from the earliest position. In "Das könnte
      // vielleicht stimmen." pattern 1's "vielleicht" comes before pattern 4's "könnte
      // vielleicht".
      EXPECT_EQ(fs[0].TextFragment, c.fragment);
    }
  }
}

// One matching sentence per rule, each counted once.
struct ThresholdCase {
  const scanner::Scanner* rule;
  std::string_view sentence;
  // Matching sentences, each holding exactly one match.
  int matches;
  // The total word count that the text is padded to.
  int words;
  int findings;
  // Expected for every finding; all findings of one scan share a single confidence.
  Confidence confidence;
};

// `matches` sentences followed by filler words up to `words` words in all.
std::string WithWords(std::string_view sentence, int matches, int words) {
  std::string s = Repeated(sentence, matches);
  // Appends "wort " until the count is reached. If the sentences alone already exceed `words`,
  // nothing is added and the check below fails, which flags a bad row.
  for (auto n = textutil::CountWords(s); n < words; ++n) s += "wort ";
  EXPECT_EQ(textutil::CountWords(s), words);
  return s;
}

// Below the minimum a scan gives no findings at all. At or above it, every match is a finding and
// one confidence covers them all.
TEST(GermanPatternRulesTest, ThresholdsAndDensity) {
  constexpr std::string_view kVagueSentence = "Experten betonen das.";
  constexpr std::string_view kNegativeSentence = "Das gilt nicht nur hier, sondern auch dort.";
  constexpr std::string_view kHedgingSentence = "Das ist vielleicht so.";
  constexpr std::string_view kStarterSentence = "Zudem ist das so.";
  constexpr std::string_view kTransitionSentence = "Kommen wir nun zu den Zahlen.";
  constexpr std::string_view kSuperficialSentence = "Dies zeigt den Wert.";
  // Worked example: 7 negative sentences in 2000 words give 3.5 per thousand, which passes the
  // minimum of 2 but is below the medium limit of 4, so there are 7 low findings. In 300 words the
  // plain count is compared, so 2 vague sentences report.
  const ThresholdCase cases[] = {
      {&kVague, kVagueSentence, 1, 300, 0, Confidence::kLow},
      {&kVague, kVagueSentence, 2, 300, 2, Confidence::kLow},
      {&kVague, kVagueSentence, 4, 300, 4, Confidence::kMedium},
      {&kVague, kVagueSentence, 6, 300, 6, Confidence::kHigh},
      // Density: at least 1000 words divide; the score drops the fraction.
      {&kNegative, kNegativeSentence, 2, 2000, 0, Confidence::kLow},       // 1.0
      {&kNegative, kNegativeSentence, 4, 2000, 4, Confidence::kLow},       // 2.0
      {&kNegative, kNegativeSentence, 7, 2000, 7, Confidence::kLow},       // 3.5
      {&kNegative, kNegativeSentence, 8, 2000, 8, Confidence::kMedium},    // 4.0
      {&kNegative, kNegativeSentence, 11, 2000, 11, Confidence::kMedium},  // 5.5
      {&kNegative, kNegativeSentence, 12, 2000, 12, Confidence::kHigh},    // 6.0
      {&kNegative, kNegativeSentence, 3, 1000, 3, Confidence::kLow},
      {&kNegative, kNegativeSentence, 3, 1001, 3, Confidence::kLow},  // 2.997 passes 2
      {&kHedging, kHedgingSentence, 4, 300, 0, Confidence::kLow},
      {&kHedging, kHedgingSentence, 5, 300, 5, Confidence::kLow},
      {&kHedging, kHedgingSentence, 8, 300, 8, Confidence::kMedium},
      {&kHedging, kHedgingSentence, 12, 300, 12, Confidence::kHigh},
      {&kHedging, kHedgingSentence, 9, 1500, 9, Confidence::kLow},  // 6.0 passes 5, below 8
      {&kHedging, kHedgingSentence, 7, 1500, 0, Confidence::kLow},  // 4.67 below 5
      {&kStarter, kStarterSentence, 3, 300, 0, Confidence::kLow},
      {&kStarter, kStarterSentence, 4, 300, 4, Confidence::kLow},
      {&kStarter, kStarterSentence, 6, 300, 6, Confidence::kMedium},
      {&kStarter, kStarterSentence, 9, 300, 9, Confidence::kHigh},
      {&kEmptyTransition, kTransitionSentence, 1, 300, 0, Confidence::kLow},
      {&kEmptyTransition, kTransitionSentence, 2, 300, 2, Confidence::kLow},
      {&kEmptyTransition, kTransitionSentence, 4, 300, 4, Confidence::kMedium},
      {&kEmptyTransition, kTransitionSentence, 6, 300, 6, Confidence::kHigh},
      {&kSuperficial, kSuperficialSentence, 1, 300, 0, Confidence::kLow},
      {&kSuperficial, kSuperficialSentence, 3, 300, 3, Confidence::kLow},
      {&kSuperficial, kSuperficialSentence, 5, 300, 5, Confidence::kMedium},
      {&kSuperficial, kSuperficialSentence, 6, 300, 6, Confidence::kHigh},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(std::string(c.rule->ID()) + ": " + std::to_string(c.matches) + " in " + std::to_string(c.words) +
                 " words");
    auto fs = ScanOf(*c.rule, WithWords(c.sentence, c.matches, c.words));
    ASSERT_EQ(fs.size(), static_cast<std::size_t>(c.findings));
    // Every finding is checked, not only the first.
    for (const Finding& f : fs) EXPECT_EQ(f.Confidence, c.confidence);
  }
}

TEST(GermanPatternRulesTest, FindingFields) {
  std::string text = "Studien zeigen das.\nExperten betonen das.\n";
  // Two matches: "Studien zeigen" (pattern 3) on line one and "Experten betonen" (pattern 2) on
  // line two.
  auto fs = ScanOf(kVague, text);
  ASSERT_EQ(fs.size(), 2u);
  EXPECT_EQ(fs[0].ScannerID, "vague-attribution");
  EXPECT_EQ(fs[0].RuleID, "vague-attribution");
  EXPECT_EQ(fs[0].DescriptionKey, "vague-attribution");
  EXPECT_EQ(fs[0].Description,
            "Vague attribution found — academic text requires specific citations, not unnamed experts or studies");
  // By pattern, not by position: pattern 2 (experts) before pattern 3 (studies).
  EXPECT_EQ(fs[0].TextFragment, "Experten betonen");
  // 20 is the byte length of "Studien zeigen das.\n" (19 characters plus the line feed).
  EXPECT_EQ(fs[0].Offset, 20);
  // "Experten betonen" is 8 + 1 + 7 = 16 bytes.
  EXPECT_EQ(fs[0].Length, 16);
  // Here the context is the whole two-line text.
  EXPECT_EQ(fs[0].Context, text);
  EXPECT_TRUE(fs[0].DescriptionArgs.empty());
  // The studies match lies earlier in the text but comes second, because its pattern comes later.
  EXPECT_EQ(fs[1].Offset, 0);
}

TEST(GermanPatternRulesTest, BoldStarterMapsBackToTheDocument) {
  // Four copies reach the starter's minimum, which the threshold test puts at 4.
  std::string text = Repeated("**Zudem** ist das so.", 4);
  auto fs = ScanOf(kStarter, text);
  ASSERT_EQ(fs.size(), 4u);
  EXPECT_EQ(fs[0].TextFragment, "Zudem");
  // Offset 2 skips the opening "**". The fragment is the word alone, while the length 7 is "Zudem"
  // plus the closing "**".
  EXPECT_EQ(fs[0].Offset, 2);
  EXPECT_EQ(fs[0].Length, 7);  // takes in the closing marker
}

// Each line appears six times inside a ``` fence. skips means that the fenced text yields no
// findings, even though six copies would report outside the fence.
TEST(GermanPatternRulesTest, OnlyTwoRulesSkipCode) {
  struct Case {
    const scanner::Scanner* rule;
    std::string_view line;
    bool skips;
  } cases[] = {
      {&kStarter, "Zudem ist das so.", true},
      {&kEmptyTransition, "Kommen wir zu den Zahlen.", true},
      {&kVague, "Experten betonen das.", false},
      {&kHedging, "Das ist vielleicht so.", false},
      {&kNegative, "Das gilt nicht nur hier, sondern auch dort.", false},
      {&kSuperficial, "Dies zeigt den Wert.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule->ID());
    std::string fenced = "```\n" + Repeated(c.line, kRepeats) + "```\n";
    EXPECT_EQ(ScanOf(*c.rule, fenced).empty(), c.skips);
  }
  // In back-quoted code the starter's full stop lies inside the span.
  EXPECT_TRUE(ScanOf(kStarter, Repeated("Siehe `a. Zudem b` hier.", kRepeats)).empty());
  // Here the match ". Zudem" lies before the back-quoted "b", so all six copies report.
  EXPECT_EQ(ScanOf(kStarter, Repeated("Siehe a. Zudem `b` hier.", kRepeats)).size(), 6u);
}

// Each rule has the expected ID, works on German ("deu") only, has a non-empty name, and gives
// nothing on empty text.
TEST(GermanPatternRulesTest, Identity) {
  const struct {
    const scanner::Scanner* rule;
    std::string_view id;
  } cases[] = {
      {&kEmptyTransition, "empty-transition-sentence"},
      {&kHedging, "hedging-stack"},
      {&kNegative, "negative-parallelism"},
      {&kStarter, "sentence-starter-cascade"},
      {&kSuperficial, "superficial-analysis"},
      {&kVague, "vague-attribution"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.rule->ID(), c.id);
    EXPECT_THAT(c.rule->Languages(), testing::ElementsAre("deu"));
    EXPECT_FALSE(c.rule->Name().empty());
    EXPECT_TRUE(ScanOf(*c.rule, "").empty());
  }
}

}  // namespace
}  // namespace korvane::rules::german
