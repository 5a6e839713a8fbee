#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/scanner.h"

namespace korvane::scanner {
namespace {

// Equal texts share one copy, which outlives the string it was made from.
TEST(SharedStringTest, InternedTextsAreOneCopy) {
  SharedString first;
  {
    const std::string id = "chatbot-response-de";
    first = SharedString::Interned(id);
  }
  const SharedString again = SharedString::Interned(std::string("chatbot-response-de"));
  EXPECT_EQ(first, "chatbot-response-de");
  EXPECT_EQ(first.view().data(), again.view().data());
  EXPECT_NE(SharedString::Interned("chatbot-response").view().data(), first.view().data());
  EXPECT_EQ(SharedString::Interned(""), "");
}

}  // namespace
}  // namespace korvane::scanner
