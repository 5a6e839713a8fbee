/*
 * Tests that the emoji rule reports each emoji cluster as one high finding whose length is the
 * cluster's byte size, and that inline code, link targets, bare URLs and fenced blocks hide emoji.
 */
#include "internal/scanner/rules/common/emoji.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The length comes from the fragment's UTF-8 size, so a four-byte emoji gives 4 and a joined
// sequence the sum of its parts.
Hit EmojiAt(std::int64_t offset, std::string fragment) {
  auto length = static_cast<std::int64_t>(fragment.size());
  return {"emoji", Confidence::kHigh, offset, length, std::move(fragment)};
}

TEST(EmojiTest, ClustersAreOneFinding) {
  const Emoji rule;
  struct Case {
    const char* name;
    std::string text;
    std::vector<Hit> want;
  };
  // Offsets are bytes. A flag's two regional indicators are separate emoji of 4 bytes each, so the
  // second sits at 4. The two invalid bytes are skipped one at a time, putting the rocket at 2.
  // Keycaps give nothing: digits, # and * are no emoji, and the selector and keycap mark only
  // extend an emoji before them.
  const std::vector<Case> cases = {
      {"single emoji", "Super \U0001F600", {EmojiAt(6, "\U0001F600")}},
      {"skin tone", "\U0001F44D\U0001F3FD!", {EmojiAt(0, "\U0001F44D\U0001F3FD")}},
      {"variation selector", "\u2764\uFE0F", {EmojiAt(0, "\u2764\uFE0F")}},
      {"joined sequence", "\U0001F469\u200D\U0001F4BB", {EmojiAt(0, "\U0001F469\u200D\U0001F4BB")}},
      {"joined after selector", "\u2764\uFE0F\u200D\U0001F525", {EmojiAt(0, "\u2764\uFE0F\u200D\U0001F525")}},
      {"joiner before a letter", "\U0001F600\u200Da", {EmojiAt(0, "\U0001F600")}},
      {"joiner at the end", "\U0001F600\u200D", {EmojiAt(0, "\U0001F600")}},
      {"flag is two letters", "\U0001F1E8\U0001F1ED", {EmojiAt(0, "\U0001F1E8"), EmojiAt(4, "\U0001F1ED")}},
      {"lone skin tone", "x\U0001F3FB", {EmojiAt(1, "\U0001F3FB")}},
      {"listed arrow and star", "\u2B06 \u2B50", {EmojiAt(0, "\u2B06"), EmojiAt(4, "\u2B50")}},
      {"listed symbols", "\u2600\u26A1", {EmojiAt(0, "\u2600"), EmojiAt(3, "\u26A1")}},
      {"invalid bytes before", "\xff\xfe\U0001F680", {EmojiAt(2, "\U0001F680")}},
      {"keycap sequence", "1\uFE0F\u20E3 #\uFE0F\u20E3 *\uFE0F\u20E3", {}},
      {"symbols that are no emoji", "\u00A9 \u2122 \u231A \u2194 \u2B00 \u2605 \u2654", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitsOf(rule, c.text), c.want) << c.name;
  }
}

TEST(EmojiTest, CodeSpansAreSkipped) {
  const Emoji rule;
  EXPECT_THAT(HitsOf(rule, "`\U0001F600` [x](https://e.org/\U0001F600) https://e.org/\U0001F600\n```\n\U0001F600\n```"),
              IsEmpty());
  // A text this short fits whole into the context.
  std::vector<scanner::Finding> findings = ScanOf(rule, "Hallo \U0001F44B");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Description, "Emoji character found \u2014 formal academic text should not contain emoji");
  EXPECT_EQ(findings[0].DescriptionKey, "emoji");
  EXPECT_EQ(findings[0].Context, "Hallo \U0001F44B");
}

}  // namespace
}  // namespace korvane::rules::common
