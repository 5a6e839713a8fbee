/*
 * Tests the chatbot-artifact rule. It covers one or more texts per table row, whether case is
 * folded, whether code spans are skipped, and the order in which results are reported.
 */
#include "internal/scanner/rules/common/chatgptartifacts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;

// Artifact findings are always high confidence, and their length is the fragment's byte length.
Hit ArtifactAt(const char* rule, std::int64_t offset, std::string fragment) {
  auto length = static_cast<std::int64_t>(fragment.size());
  return {rule, Confidence::kHigh, offset, length, std::move(fragment)};
}

TEST(ChatGPTArtifactsTest, Rows) {
  const ChatGPTArtifacts rule;
  struct Case {
    const char* name;
    std::string text;
    std::vector<Hit> want;
  };
  const std::vector<Case> cases = {
      {"turn reference",
       "Laut Quelle citeturn0search3.",
       {ArtifactAt("chatgpt-turn-reference", 12, "citeturn0search3")}},
      {"turn reference in code", "`turn0news12`", {}},
      {"content reference",
       "Text :contentReference[oaicite:2]{index=2}",
       {ArtifactAt("chatgpt-content-reference", 5, ":contentReference[oaicite:2]{index=2}")}},
      {"content reference in code", "`contentReference[oaicite:2]{index=2}`", {}},
      {"oai citation", "OAI_CITATION_ATTRIBUTION", {ArtifactAt("chatgpt-oai-citation", 0, "OAI_CITATION_ATTRIBUTION")}},
      {"attribution json",
       R"(x {"attribution": {"attributableIndex": "12-34"}})",
       {ArtifactAt("chatgpt-attribution-json", 2, R"({"attribution": {"attributableIndex": "12-34"}})")}},
      {"attached file", "[attached_file:1]", {ArtifactAt("chatgpt-attached-file", 0, "[attached_file:1]")}},
      {"attached file folds no case", "[ATTACHED_FILE:1]", {}},
      {"grok card with underscore", "<grok_card id=\"7\">", {ArtifactAt("grok-card", 0, "<grok_card id=\"7\">")}},
      {"grok card with hyphen", "a <Grok-Card> b", {ArtifactAt("grok-card", 2, "<Grok-Card>")}},
      {"grok card needs a word end", "<grok_cards>", {}},
      {"web reference", "Siehe [web:4].", {ArtifactAt("chatgpt-web-reference", 6, "[web:4]")}},
      {"utm source in a link",
       "[Quelle](https://example.org/a?utm_source=chatgpt.com)",
       {ArtifactAt("chatgpt-utm-source", 31, "utm_source=chatgpt.com")}},
      {"utm source openai",
       "https://e.org/?UTM_SOURCE=OpenAI",
       {ArtifactAt("chatgpt-utm-source", 15, "UTM_SOURCE=OpenAI")}},
      {"dot is literal", "https://e.org/?utm_source=chatgptxcom", {}},
      {"grok referrer", "https://e.org/?referrer=grok.com", {ArtifactAt("grok-referrer", 15, "referrer=grok.com")}},
      {"copilot utm source",
       "https://e.org/?utm_source=copilot.microsoft.com",
       {ArtifactAt("copilot-utm-source", 15, "utm_source=copilot.microsoft.com")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitsOf(rule, c.text), c.want) << c.name;
  }
}

// "[web:1]" comes first in the text, but the turn-reference row comes earlier in the table, so its
// hit is reported first.
TEST(ChatGPTArtifactsTest, RowsInTableOrder) {
  const ChatGPTArtifacts rule;
  std::vector<Hit> hits = HitsOf(rule, "[web:1] turn0file2");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].RuleID, "chatgpt-turn-reference");
  EXPECT_EQ(hits[1].RuleID, "chatgpt-web-reference");
  std::vector<scanner::Finding> findings = ScanOf(rule, "[web:1]");
  ASSERT_EQ(findings.size(), 1u);
  // The finding's description is the row's text, its key is the row id, and its scanner id is the
  // table-wide one.
  EXPECT_EQ(findings[0].Description, "ChatGPT web reference placeholder found in text");
  EXPECT_EQ(findings[0].DescriptionKey, "chatgpt-web-reference");
  EXPECT_EQ(findings[0].ScannerID, "chatgpt-artifacts");
}

}  // namespace
}  // namespace korvane::rules::common
