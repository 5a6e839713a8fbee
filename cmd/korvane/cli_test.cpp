#include "cmd/korvane/cli.h"

#include <gtest/gtest.h>

namespace korvane::cli {
namespace {

TEST(ParseBoolWordTest, UsualWords) {
  struct Case {
    std::string word;
    std::optional<bool> want;
  };
  const Case cases[] = {
      {"1", true},
      {"t", true},
      {"T", true},
      {"true", true},
      {"TRUE", true},
      {"True", true},
      {"0", false},
      {"f", false},
      {"F", false},
      {"false", false},
      {"FALSE", false},
      {"False", false},
      {"", false},
      {"yes", std::nullopt},
      {"tRuE", std::nullopt},
      {" true", std::nullopt},
      {"maybe", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseBoolWord(c.word), c.want) << '"' << c.word << '"';
}

}  // namespace
}  // namespace korvane::cli
