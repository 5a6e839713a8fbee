#include "internal/platform/regex/regex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace korvane::regex {
namespace {

std::vector<std::string> Texts(const RE2& re, std::string_view text) {
  std::vector<std::string> out;
  for (const Match& m : FindAll(re, text)) out.emplace_back(m.Text(text));
  return out;
}

TEST(FindAllTest, NonOverlappingWithByteOffsets) {
  auto re = MustCompile(R"(\w+)");
  std::string text = "für alle";  // ü is no ASCII word character
  auto matches = FindAll(*re, text);
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].start(), 0);
  EXPECT_EQ(matches[0].end(), 1);
  EXPECT_EQ(matches[1].start(), 3);
  EXPECT_EQ(matches[1].end(), 4);
  EXPECT_EQ(matches[2].Text(text), "alle");
}

TEST(FindAllTest, EmptyMatchesAdvanceByOneCharacter) {
  auto re = MustCompile("x*");
  // No empty match directly after "xx": the next one is at the end.
  EXPECT_EQ(Texts(*re, "äxxb"), (std::vector<std::string>{"", "xx", ""}));
}

TEST(FindAllTest, AnchorsAndBoundariesSeeWholeText) {
  auto re = MustCompile(R"(^a|\bb)");
  // The second search starts inside the text: ^ must not match there.
  EXPECT_EQ(Texts(*re, "aab b"), (std::vector<std::string>{"a", "b"}));
  auto multi = MustCompile(R"((?m)^\d+$)");
  EXPECT_EQ(Texts(*multi, "1\nx\n22"), (std::vector<std::string>{"1", "22"}));
}

TEST(FindAllTest, GroupsAndCaseFolding) {
  auto re = MustCompile(R"((?i)page\s+(\d+)|(zz))");
  std::string text = "PAGE 12";
  auto m = Find(*re, text);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Text(text, 1), "12");
  EXPECT_FALSE(m->groups[2].matched());
  EXPECT_TRUE(Contains(*re, "see page 3"));
  EXPECT_FALSE(Contains(*re, "page3"));
}

TEST(MustCompileDeathTest, BrokenPatternStopsTheProgram) {
  EXPECT_DEATH(MustCompile("(unclosed"), "invalid built-in pattern");
}

const Pattern kWord(R"(\w+)");

TEST(PatternTest, CompilesOnceForAllThreads) {
  std::vector<const RE2*> seen(8);
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &*kWord; });
  }
  for (const RE2* re : seen) EXPECT_EQ(re, seen[0]);
  EXPECT_EQ(kWord->pattern(), "\\w+");
  EXPECT_EQ(kWord.source(), "\\w+");
  EXPECT_TRUE(Contains(*kWord, "für"));
}

// A broken pattern costs nothing until it is used; then, or when every
// pattern is compiled, it stops the program with the pattern and the reason.
TEST(PatternDeathTest, BrokenPatternStopsTheProgramWhenUsed) {
  EXPECT_EXIT(
      {
        static const Pattern broken("(unclosed");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_DEATH(
      {
        static const Pattern broken("(unclosed");
        (void)*broken;
      },
      "invalid built-in pattern \\(unclosed: missing \\)");
  EXPECT_DEATH(
      {
        static const Pattern broken("[z-a]");
        Pattern::CompileAll();
      },
      "invalid built-in pattern \\[z-a\\]");
}

const Pattern kAhead(R"(\bvoraus\b)");

// Compiled ahead while threads use it, a pattern still compiles once.
TEST(CompileAheadTest, CompilesOnceAlongsideTheUsers) {
  std::vector<const RE2*> seen(8);
  {
    std::vector<std::jthread> threads;
    threads.emplace_back([] { EXPECT_TRUE(CompileAhead([] { Compile({&kAhead}); })); });
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &*kAhead; });
  }
  for (const RE2* re : seen) EXPECT_EQ(re, seen[0]);
  EXPECT_TRUE(Contains(*kAhead, "im voraus"));
}

// A pattern that does not compile ahead stops nothing there: the use that
// needs it stops the program, with the same words as without.
TEST(CompileAheadDeathTest, ABrokenPatternStopsTheProgramWhereItIsUsed) {
  EXPECT_DEATH(
      {
        static const Pattern broken("(unclosed");
        if (!CompileAhead([] { Compile({&kAhead, &broken}); })) std::fputs("given up\n", stderr);
        (void)*broken;
      },
      "given up\n.*invalid built-in pattern \\(unclosed: missing \\)");
}

}  // namespace
}  // namespace korvane::regex
