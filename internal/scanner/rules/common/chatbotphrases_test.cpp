/*
 * Tests the chatbot-phrase rule. It checks case folding, matches without word boundaries,
 * overlapping rows, exact apostrophes and spaces, matches inside code, and the description text
 * and argument.
 */
#include "internal/scanner/rules/common/chatbotphrases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

Hit PhraseAt(const char* rule, std::int64_t offset, std::string fragment) {
  auto length = static_cast<std::int64_t>(fragment.size());
  return {rule, Confidence::kHigh, offset, length, std::move(fragment)};
}

TEST(ChatbotPhrasesTest, Matches) {
  const ChatbotPhrases rule;
  struct Case {
    const char* name;
    std::string text;
    std::vector<Hit> want;
  };
  // The empty cases show that matching is literal: a typographic apostrophe, a no-break space or
  // bold markers between words all stop a match.
  const std::vector<Case> cases = {
      {"capitals keep their case", "Fazit. I HOPE THIS HELPS", {PhraseAt("chatbot-response", 7, "I HOPE THIS HELPS")}},
      {"no word boundaries", "I am an airline pilot.", {PhraseAt("chatbot-response", 0, "I am an ai")}},
      {"overlapping rows both report",
       "That's a great question!",
       {PhraseAt("chatbot-response", 9, "great question!"),
        PhraseAt("chatbot-response", 0, "That's a great question")}},
      {"only one row without the apostrophe",
       "That is a great question!",
       {PhraseAt("chatbot-response", 10, "great question!")}},
      {"typographic apostrophe", "That\u2019s a great question", {}},
      {"German with umlaut",
       "M\u00f6chten Sie, dass ich weitermache?",
       {PhraseAt("chatbot-response-de", 0, "M\u00f6chten Sie, dass ich")}},
      {"French",
       "Voici un r\u00e9sum\u00e9 du texte.",
       {PhraseAt("chatbot-response-fr", 0, "Voici un r\u00e9sum\u00e9")}},
      {"French with no-break space", "Bien s\u00fbr\u00a0! Voici", {}},
      {"bold markers in between", "**Certainly!** Here is the plan", {}},
      {"inside code", "```\ngerne! hier\n```", {PhraseAt("chatbot-response-de", 4, "gerne! hier")}},
      {"inline code", "`happy to help`", {PhraseAt("chatbot-response", 1, "happy to help")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitsOf(rule, c.text), c.want) << c.name;
  }
}

TEST(ChatbotPhrasesTest, DescriptionAndArgumentHoldTheMatch) {
  const ChatbotPhrases rule;
  std::vector<scanner::Finding> findings = ScanOf(rule, "Gute Frage! Also...");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].ScannerID, "chatbot-phrases");
  // The description key is the row's language-specific rule id, not the scanner id.
  EXPECT_EQ(findings[0].DescriptionKey, "chatbot-response-de");
  EXPECT_EQ(findings[0].Description, "AI chatbot conversational phrase found: \"Gute Frage!\"");
  EXPECT_EQ(findings[0].DescriptionArgs, std::vector<format::Arg>{std::string("Gute Frage!")});
  EXPECT_THAT(HitsOf(rule, "Ein ganz normaler Satz."), IsEmpty());
}

}  // namespace
}  // namespace korvane::rules::common
