/*
 * Tests the generated umlaut word sets and the lookups over them. Some tests check single sets
 * through contains. Others check what the rule reports through IsUmlautWord over all three sets,
 * which also finds words by an ending. The last three check every entry's form, that the
 * perfect-hash lookup finds each entry and rejects near misses, and that the reversed hash yields
 * all endings in one pass.
 */
#include "internal/scanner/rules/german/umlaut_words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvane::rules::german {
namespace {

// Pairs a set with its digraph for failure messages; words is held by reference to the set that
// AeWords, OeWords or UeWords returns.
struct NamedSet {
  std::string_view digraph;
  const WordSet& words;
};

std::vector<NamedSet> AllSets() { return {{"ae", AeWords()}, {"oe", OeWords()}, {"ue", UeWords()}}; }

// Checks whole-word membership only, with no ending search; "aenderungswuensche" is expected in
// both the ae and the ue set.
TEST(UmlautWordsTest, HoldsTellingEntries) {
  const struct {
    const WordSet& set;
    std::vector<std::string_view> words;
  } cases[] = {
      {AeWords(), {"abhaengig", "aenderung", "aeusserst", "kaese", "maerz", "spaet", "aenderungswuensche"}},
      {OeWords(), {"oel", "koeln", "koenig", "moeglichkeit", "groesstmoegliche", "lauda-koenigshofen"}},
      {UeWords(),
       {"fuer", "ueber", "gruen", "muessen", "pruefung", "aenderungswuensche", "baden-wuerttemberg", "zuerich",
        "lohnsteuerpruefung"}},
  };
  for (const auto& c : cases) {
    for (std::string_view w : c.words) EXPECT_TRUE(c.set.contains(w)) << w;
  }
}

// Words whose digraph is no umlaut must be absent from every set, not just the one for their own
// digraph.
TEST(UmlautWordsTest, LacksWordsWithLegitimateDigraphs) {
  for (std::string_view w : {"michael", "israel", "aerodynamik", "poesie", "aloe", "feuer", "neue", "steuer"}) {
    for (const auto& s : AllSets()) EXPECT_FALSE(s.words.contains(w)) << w << " in " << s.digraph << " set";
  }
}

// Whether the rule reports the word: some set holds it or one of its endings.
bool Reported(std::string_view word) {
  return std::ranges::any_of(AllSets(), [&](const NamedSet& s) { return IsUmlautWord(word, s.words); });
}

// Goes through Reported, so these words must be absent both whole and through every ending
// IsUmlautWord tries. "Tetraedern" shows that an added case ending must not reach an entry either.
TEST(UmlautWordsTest, NamesAndLoanWordsAreNotReported) {
  const struct {
    std::string_view why;
    std::vector<std::string_view> words;
  } cases[] = {
      {"names that English writes with the digraph",
       {"Caesar", "Caesars", "Phoenix", "Noel", "Aetna", "Judaea", "Ptolemaeus", "Schroeder"}},
      {"Latin and Greek digraphs",
       {"Aeon", "Aeons", "Aether", "Foetus", "Haemoglobin", "Oestrogen", "Caesium", "Homoeopath", "Praesidium",
        "Chamaeleon", "Paedophile"}},
      {"given names", {"Joerg", "Joergs", "Juergen", "Guenther", "Guenter", "Bjoern", "Ruediger", "Baerbel"}},
      {"Greek -eder forms, also through an ending",
       {"Tetraeder", "Tetraedern", "Tetraeders", "Oktaeder", "Hexaeder", "Dodekaeder", "Ikosaeder", "Kuboktaeder",
        "Rhomboeder", "Trapezoeder", "Skalenoeder", "Triakistetraeder", "Deltoidikositetraeder"}},
  };
  for (const auto& c : cases) {
    for (std::string_view w : c.words) EXPECT_FALSE(Reported(w)) << w << " (" << c.why << ")";
  }
}

TEST(UmlautWordsTest, OrdinaryDigraphWordsAreStillReported) {
  const struct {
    std::string_view why;
    std::vector<std::string_view> words;
  } cases[] = {
      {"ordinary words",
       {"Aerztekammer", "Roentgen", "Faehnrich", "Oeffentlichkeit", "Kaesekuchen", "schoen", "Sued", "Suedafrika",
        "Tuer"}},
      {"German words and names that English took over",
       {"Mueller", "Loewe", "Muenster", "Foehn", "Fuehrer", "Fueller", "Jaeger", "Muesli", "Spaetzle", "Goering",
        "Loess", "Koenig", "Goerlitz"}},
      {"beside the -eder forms", {"Fahrraeder", "Zahnraeder", "Baeder", "Koeder", "bloeder"}},
      {"through an ending", {"Verkehrsaenderung", "Motoroel", "Wohnzimmertuer", "Nordsued", "superbloed"}},
      {"in capitals, and beside letters outside ASCII", {"AENDERUNG", "MoeglichKEIT", "Straßenaenderung"}},
  };
  for (const auto& c : cases) {
    for (std::string_view w : c.words) EXPECT_TRUE(Reported(w)) << w << " (" << c.why << ")";
  }
}

// Entries are 3 to 30 bytes of lower-case ASCII letters and hyphens, each holds its set's digraph,
// and each set has more than 10000 of them.
TEST(UmlautWordsTest, EntriesHaveTheAsciiWritersForm) {
  for (const auto& s : AllSets()) {
    EXPECT_GT(s.words.size(), 10000u) << s.digraph;
    for (std::size_t i = 0; i < s.words.size(); ++i) {
      const std::string_view w = s.words[i];
      ASSERT_TRUE(w.size() >= 3 && w.size() <= 30) << w;
      ASSERT_TRUE(std::ranges::all_of(w, [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; })) << w;
      ASSERT_NE(w.find(s.digraph), std::string_view::npos) << w << " in " << s.digraph << " set";
      if (i > 0) {
        // A strict less-than, so two equal neighbours fail as well.
        ASSERT_LT(s.words[i - 1], w) << "sorted and without repeats";
      }
    }
  }
}

// The generated hash must place every entry where the lookup finds it, and
// a lookup must tell an entry from what merely lands in its slot. No entry
// holds a digit.
TEST(UmlautWordsTest, LookupFindsEveryEntryAndOnlyEntries) {
  for (const auto& s : AllSets()) {
    for (std::size_t i = 0; i < s.words.size(); ++i) {
      const std::string_view w = s.words[i];
      ASSERT_TRUE(s.words.contains(w)) << w << " in " << s.digraph << " set";
      // No entry holds a digit, so a '0' appended or put in place of the first byte always gives a
      // non-entry. Entries have at least three bytes, so front() is valid.
      const std::string longer = std::string(w) + "0";
      std::string changed(w);
      changed.front() = '0';
      ASSERT_FALSE(s.words.contains(longer)) << longer;
      ASSERT_FALSE(s.words.contains(changed)) << changed;
    }
    EXPECT_FALSE(s.words.contains("")) << s.digraph;
  }
}

TEST(UmlautWordsTest, AllEndingsComeFromOnePass) {
  for (std::string_view w : {"verkehrsaenderung", "baden-wuerttemberg", "x", ""}) {
    std::uint64_t hash = kWordHashBasis;
    // start runs from w.size() - 1 down to 0, and never for "". For "x" it runs once, giving
    // WordHashStep(kWordHashBasis, 'x'), which must equal WordHash("x").
    for (std::size_t start = w.size(); start-- > 0;) {
      hash = WordHashStep(hash, w[start]);
      EXPECT_EQ(hash, WordHash(w.substr(start))) << w << " from " << start;
    }
  }
}

}  // namespace
}  // namespace korvane::rules::german
