/*
 * Tests MetaDisclaimerSignature: the place and count of matches that decide confidence, the
 * dropping of overlaps, English and German forms, apostrophes, bold markers and fragment cutting.
 * Filler pads matches away from the 300-byte ends so that their offsets are easy to compute.
 */
#include "internal/scanner/rules/common/metadisclaimersignature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kID = "meta-disclaimer-signature";

// Prose of exactly n bytes that holds no formula and ends in a blank.
std::string Filler(std::size_t n) { return std::string(n - 1, 'x') + " "; }

// An expected hit for this rule; the fragment is given as the raw match text.
Hit At(Confidence c, std::int64_t offset, std::int64_t length, std::string fragment) {
  return {kID, c, offset, length, std::move(fragment)};
}

TEST(MetaDisclaimerSignatureTest, ConfidenceByPlaceAndCount) {
  const MetaDisclaimerSignature rule;
  struct Case {
    const char* name;
    std::string text;
    std::vector<Hit> want;
  };
  // Worked numbers from the cases. With a second formula, "Bei Fragen" starts at 400 + 17 + 400 =
  // 817, and two matches make both high. For "start at byte 300", the text is 613 bytes and the
  // match ends at 313, leaving 300 bytes, so it is medium; with 298 bytes of filler it leaves 299,
  // so it is high. In the overlap case, "if" at 412 falls inside "Let me know if" (400..414), so
  // the later match is dropped. The German opener matches "Hier ein" inside "einige", since that
  // pattern has no closing word boundary.
  const std::vector<Case> cases = {
      {"opener at the start", "Certainly! Here is the summary.", {At(Confidence::kHigh, 0, 18, "Certainly! Here is")}},
      {"one formula in the middle",
       Filler(400) + "Hope this helps." + Filler(400),
       {At(Confidence::kMedium, 400, 15, "Hope this helps")}},
      {"a second formula raises both",
       Filler(400) + "Hope this helps. " + Filler(400) + "Bei Fragen melden." + Filler(400),
       {At(Confidence::kHigh, 400, 15, "Hope this helps"), At(Confidence::kHigh, 817, 10, "Bei Fragen")}},
      {"start at byte 300 is not near",
       Filler(300) + "happy to help " + Filler(299),
       {At(Confidence::kMedium, 300, 13, "happy to help")}},
      {"start at byte 299 is near",
       Filler(299) + "happy to help " + Filler(299),
       {At(Confidence::kHigh, 299, 13, "happy to help")}},
      {"end 299 bytes before the end is near",
       Filler(300) + "happy to help " + Filler(298),
       {At(Confidence::kHigh, 300, 13, "happy to help")}},
      {"two records that do not overlap",
       Filler(400) + "Feel free to ask if you have any further questions." + Filler(400),
       {At(Confidence::kHigh, 400, 16, "Feel free to ask"),
        At(Confidence::kHigh, 417, 33, "if you have any further questions")}},
      {"overlapping later record is dropped",
       Filler(400) + "Let me know if you have any questions." + Filler(400),
       {At(Confidence::kMedium, 400, 14, "Let me know if")}},
      {"German opener needs no word end",
       "Gerne! Hier einige Punkte",
       {At(Confidence::kHigh, 0, 15, "Gerne! Hier ein")}},
      {"German closer",
       Filler(400) + "Ich hoffe, das hilft dir." + Filler(400),
       {At(Confidence::kMedium, 400, 20, "Ich hoffe, das hilft")}},
      {"AI self-description",
       "Als KI-Sprachmodell kann ich das nicht.",
       {At(Confidence::kHigh, 0, 19, "Als KI-Sprachmodell")}},
      {"typographic apostrophe", Filler(400) + "Don\u2019t hesitate to ask." + Filler(400), {}},
      {"ASCII apostrophe",
       Filler(400) + "Don't hesitate to ask." + Filler(400),
       {At(Confidence::kMedium, 400, 21, "Don't hesitate to ask")}},
      {"no formula", "Ein ganz normaler Text ohne Floskeln.", {}},
      {"empty text", "", {}},
  };
  // The hit lists must match in full, order included.
  for (const Case& c : cases) {
    EXPECT_EQ(HitsOf(rule, c.text), c.want) << c.name;
  }
}

TEST(MetaDisclaimerSignatureTest, BoldMarkers) {
  const MetaDisclaimerSignature rule;
  // The patterns see the text without markers; the offset points past the
  // opening marker and a closing one is taken into the length.
  EXPECT_THAT(HitsOf(rule, "**Certainly!** Here is the plan"),
              ElementsAre(At(Confidence::kHigh, 2, 20, "Certainly!** Here is")));
  // The offset is 8, past "Text. **". The length is 15 + 2 and takes in the closing marker. The
  // hit is high because it ends within 300 bytes of the end.
  EXPECT_THAT(HitsOf(rule, "Text. **Hope this helps**"),
              ElementsAre(At(Confidence::kHigh, 8, 17, "Hope this helps**")));
}

// The formula's white-space runs absorb the 130 blanks. The match is 146 characters long and is
// cut to its first 120 characters plus "...".
TEST(MetaDisclaimerSignatureTest, LongFragmentIsCutAt120Characters) {
  const MetaDisclaimerSignature rule;
  const std::string blanks(130, ' ');
  std::vector<scanner::Finding> findings = ScanOf(rule, "I" + blanks + "hope this helps");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].TextFragment, "I" + std::string(119, ' ') + "...");
  EXPECT_EQ(findings[0].Description,
            "AI meta-disclaimer signature found \u2014 opener/closer boilerplate that chat assistants produce around "
            "responses");
  EXPECT_EQ(findings[0].DescriptionKey, kID);
  // This rule's findings carry a fixed description with no arguments.
  EXPECT_TRUE(findings[0].DescriptionArgs.empty());
  EXPECT_THAT(HitsOf(rule, "Kein Treffer hier"), IsEmpty());
}

}  // namespace
}  // namespace korvane::rules::common
