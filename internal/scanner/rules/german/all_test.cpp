#include "internal/scanner/rules/german/all.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvane::rules::german {
namespace {

TEST(GermanAllTest, TenGermanScannersInIDOrder) {
  std::vector<std::string> ids;
  for (const auto& s : All()) {
    ids.emplace_back(s->ID());
    EXPECT_THAT(s->Languages(), testing::ElementsAre("deu")) << s->ID();
    EXPECT_FALSE(s->Name().empty()) << s->ID();
    EXPECT_FALSE(s->Description().empty()) << s->ID();
  }
  EXPECT_THAT(ids, testing::ElementsAre("ai-vocabulary", "empty-transition-sentence", "german",
                                        "heading-capitalisation-english-style", "hedging-stack", "negative-parallelism",
                                        "promotional-language", "sentence-starter-cascade", "superficial-analysis",
                                        "vague-attribution"));
}

}  // namespace
}  // namespace korvane::rules::german
