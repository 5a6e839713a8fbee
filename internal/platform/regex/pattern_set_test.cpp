#include "internal/platform/regex/pattern_set.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace korvane::regex {
namespace {

TEST(PatternSetTest, FlagsThePatternsThatMatch) {
  const PatternSet set({"(?i)hope this helps", R"((?i)\bals\s+ki\b)", "turn\\d+search", "nie"});
  EXPECT_EQ(set.Matching("I HOPE THIS HELPS. Als KI kann ich..."), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(set.Matching(""), (std::vector<bool>{false, false, false, false}));
  // Word boundaries and invalid bytes behave as in a single pattern.
  EXPECT_EQ(set.Matching("alsxki \xff turn0search1"), (std::vector<bool>{false, false, true, false}));
}

const Pattern kThree[] = {"eins", "zwei", "drei"};

// A list of patterns gets one set, made once; another list, also a part of
// the same array, gets its own.
TEST(PatternSetTest, OneSetPerListOfPatterns) {
  const PatternSet& all = SetOf(kThree);
  EXPECT_EQ(&SetOf(kThree), &all);
  EXPECT_EQ(all.Matching("zwei und drei"), (std::vector<bool>{false, true, true}));
  const PatternSet& first_two = SetOf(std::span(kThree).first(2));
  EXPECT_NE(&first_two, &all);
  EXPECT_EQ(first_two.Matching("zwei und drei"), (std::vector<bool>{false, true}));
}

const PatternSet& BrokenSet() {
  static const PatternSet set({"gut", "(unclosed"});
  return set;
}

// A set that does not compile ahead stops nothing there and stays unmade:
// its use stops the program, with the same words as without.
TEST(PatternSetDeathTest, ABrokenSetStopsTheProgramWhereItIsUsed) {
  EXPECT_DEATH(
      {
        if (!CompileAhead([] { BrokenSet(); })) std::fputs("given up\n", stderr);
        BrokenSet();
      },
      "given up\n.*invalid built-in pattern set \\(unclosed: missing \\)");
}

}  // namespace
}  // namespace korvane::regex
