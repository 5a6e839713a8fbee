#include "internal/scanner/rules/german/umlaut_words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvane::rules::german {
namespace {

struct NamedSet {
  std::string_view digraph;
  const WordSet& words;
};

std::vector<NamedSet> AllSets() { return {{"ae", AeWords()}, {"oe", OeWords()}, {"ue", UeWords()}}; }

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

TEST(UmlautWordsTest, LacksWordsWithLegitimateDigraphs) {
  for (std::string_view w : {"michael", "israel", "aerodynamik", "poesie", "aloe", "feuer", "neue", "steuer"}) {
    for (const auto& s : AllSets()) EXPECT_FALSE(s.words.contains(w)) << w << " in " << s.digraph << " set";
  }
}

TEST(UmlautWordsTest, EntriesHaveTheAsciiWritersForm) {
  for (const auto& s : AllSets()) {
    EXPECT_GT(s.words.size(), 10000u) << s.digraph;
    for (std::string_view w : s.words) {
      ASSERT_TRUE(w.size() >= 3 && w.size() <= 30) << w;
      ASSERT_TRUE(std::ranges::all_of(w, [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; })) << w;
      ASSERT_NE(w.find(s.digraph), std::string_view::npos) << w << " in " << s.digraph << " set";
    }
  }
}

}  // namespace
}  // namespace korvane::rules::german
