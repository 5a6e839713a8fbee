/*
 * Checks that All() yields ten scanners in a fixed order. Each one must declare German as its only
 * language and have a non-empty name and description.
 */
#include "internal/scanner/rules/german/all.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvane::rules::german {
namespace {

TEST(GermanAllTest, TenGermanScannersInRegistrationOrder) {
  std::vector<std::string> ids;
  for (const auto& s : All()) {
    ids.emplace_back(s->ID());
    // Streaming the ID labels the failure with the scanner that broke the expectation.
    EXPECT_THAT(s->Languages(), testing::ElementsAre("deu")) << s->ID();
    EXPECT_FALSE(s->Name().empty()) << s->ID();
    EXPECT_FALSE(s->Description().empty()) << s->ID();
  }
  // Pins both the IDs and their order, so any change to All() or to a rule's ScannerID fails here.
  EXPECT_THAT(ids, testing::ElementsAre("german", "ai-vocabulary", "negative-parallelism", "superficial-analysis",
                                        "promotional-language", "vague-attribution", "hedging-stack",
                                        "sentence-starter-cascade", "empty-transition-sentence",
                                        "heading-capitalisation-english-style"));
}

}  // namespace
}  // namespace korvane::rules::german
