/*
 * Checks that NewFinding copies a rule's parts, falls back to the RuleID as description key, and
 * cuts a context window that shares the scanned text's bytes.
 */
#include "internal/scanner/textutil/finding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvane::textutil {
namespace {

TEST(NewFindingTest, DerivesKeyAndContext) {
  // "ä" takes bytes 10 and 11, so offset 12 is the "1" after it.
  const ScanText text(std::string_view("0123456789ä123456789"));
  const scanner::Finding f = NewFinding(text, 1,
                                        {.ScannerID = "scanner",
                                         .RuleID = "rule",
                                         .Description = "described",
                                         .Confidence = scanner::Confidence::kMedium,
                                         .TextFragment = "1",
                                         .Offset = 12,
                                         .Length = 1,
                                         .DescriptionArgs = {std::int64_t{7}}});
  EXPECT_EQ(f.ScannerID, "scanner");
  EXPECT_EQ(f.RuleID, "rule");
  // No DescriptionKey was given, so it takes the RuleID.
  EXPECT_EQ(f.DescriptionKey, "rule");
  EXPECT_EQ(f.Description, "described");
  EXPECT_EQ(f.Confidence, scanner::Confidence::kMedium);
  EXPECT_EQ(f.TextFragment, "1");
  EXPECT_EQ(f.Offset, 12);
  EXPECT_EQ(f.Length, 1);
  EXPECT_EQ(f.Context, "ä1");                                   // 11 to 13, widened to the whole "ä"
  EXPECT_EQ(f.Context.view().data(), text.view().data() + 10);  // no copy
  EXPECT_THAT(f.DescriptionArgs, testing::ElementsAre(format::Arg(std::int64_t{7})));
  EXPECT_TRUE(f.Heading.empty());  // located later by the analysis
}

// A key of its own replaces the RuleID fallback, and a half-width of 120 around a four-byte text
// yields the whole text as context.
TEST(NewFindingTest, DescriptionKeyOfItsOwn) {
  const scanner::Finding f = NewFinding(
      ScanText("text"), 120,
      {.ScannerID = "scanner", .RuleID = "rule", .Description = "", .TextFragment = "", .DescriptionKey = "variant"});
  EXPECT_EQ(f.RuleID, "rule");
  EXPECT_EQ(f.DescriptionKey, "variant");
  EXPECT_EQ(f.Context, "text");
}

}  // namespace
}  // namespace korvane::textutil
