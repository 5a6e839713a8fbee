/*
 * Checks each table character once, framed by letters, then a byte order mark at the start of the
 * text, a character inside code, and characters the table leaves out.
 */
#include "internal/scanner/rules/common/invisiblespace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(InvisibleSpaceTest, EveryTableCharacterIsHigh) {
  const InvisibleSpace rule;
  struct Case {
    char32_t rune;
    const char* rule_id;
  };
  // One case per table entry, all 25, each pairing the character with the rule id its hit must
  // carry.
  const Case cases[] = {
      {0x200B, "zero-width-space"},
      {0x200A, "hair-space"},
      {0x2009, "thin-space"},
      {0x202F, "narrow-no-break-space"},
      {0xFEFF, "bom"},
      {0x1680, "ogham-space-mark"},
      {0x2000, "en-quad"},
      {0x2001, "em-quad"},
      {0x2002, "en-space"},
      {0x2003, "em-space"},
      {0x2004, "three-per-em-space"},
      {0x2005, "four-per-em-space"},
      {0x2006, "six-per-em-space"},
      {0x2007, "figure-space"},
      {0x2008, "punctuation-space"},
      {0x205F, "medium-mathematical-space"},
      {0x3000, "ideographic-space"},
      {0x2028, "line-separator"},
      {0x2029, "paragraph-separator"},
      {0x180E, "mongolian-vowel-separator"},
      {0x2060, "word-joiner"},
      {0x2061, "function-application"},
      {0x2062, "invisible-times"},
      {0x2063, "invisible-separator"},
      {0x2064, "invisible-plus"},
  };
  for (const Case& c : cases) {
    const std::string ch = unicode::EncodeRune(c.rune);
    // "Wort" is 4 bytes, so every character sits at offset 4, and each one is 3 bytes long in
    // UTF-8.
    EXPECT_THAT(HitsOf(rule, "Wort" + ch + "Wort"), ElementsAre(Hit{c.rule_id, Confidence::kHigh, 4, 3, ch}))
        << c.rule_id;
  }
}

TEST(InvisibleSpaceTest, ByteOrderMarkAtStartAndCodeSkipped) {
  const InvisibleSpace rule;
  // Offset 0: a leading byte order mark is reported like any other occurrence.
  EXPECT_THAT(HitsOf(rule, "\ufeffTitel"), ElementsAre(Hit{"bom", Confidence::kHigh, 0, 3, "\ufeff"}));
  // The zero-width space lies inside inline code, so nothing is reported.
  EXPECT_THAT(HitsOf(rule, "`a\u200bb`"), IsEmpty());
  // The no-break space and an ordinary blank are not in this table.
  EXPECT_THAT(HitsOf(rule, "a\u00a0b c"), IsEmpty());
}

}  // namespace
}  // namespace korvane::rules::common
