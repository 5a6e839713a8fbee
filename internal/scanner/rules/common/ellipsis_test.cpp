#include "internal/scanner/rules/common/ellipsis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EllipsisTest, ProseLineGivesMediumFinding) {
  const Ellipsis rule;
  // 24 bytes on the line, no full stop beside the ellipsis.
  EXPECT_THAT(HitsOf(rule, "Und dann kam es\u2026 anders"),
              ElementsAre(Hit{"ellipsis", Confidence::kMedium, 15, 3, "\u2026"}));
}

TEST(EllipsisTest, DotLeaderLinesGiveNothing) {
  const Ellipsis rule;
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"two full stops elsewhere", "Und dann kam es\u2026 anders.. ja"},
      {"three-dot ellipsis elsewhere", "Und dann kam es\u2026 anders... ja"},
      {"second U+2026", "Und dann kam es\u2026 anders\u2026 ja"},
      {"full stop before", "Und dann kam es.\u2026 anders ja"},
      {"full stop after", "Und dann kam es\u2026. anders ja"},
      {"line under 20 bytes", "Vielleicht\u2026"},
      {"inline code", "Und dann kam es `x\u2026` anders ja"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(HitsOf(rule, c.text), IsEmpty()) << c.name;
  }
}

TEST(EllipsisTest, EachLineIsJudgedOnItsOwn) {
  const Ellipsis rule;
  // 19 bytes plus "\r" make the first line 20 bytes long: it counts. The
  // second line is a leader, the third too short.
  const std::string text =
      "Abcdefghijklmnop\u2026\r\nKapitel 1 .... 3 \u2026\nKurz\u2026\nNoch ein langer Satz\u2026 hier";
  EXPECT_THAT(HitsOf(rule, text), ElementsAre(Hit{"ellipsis", Confidence::kMedium, 16, 3, "\u2026"},
                                              Hit{"ellipsis", Confidence::kMedium, 70, 3, "\u2026"}));
}

}  // namespace
}  // namespace korvane::rules::common
