#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/scanner.h"

namespace korvane::scanner {
namespace {

// A static text is referred to, not copied: every copy of the string, and
// every part of it, points at the constant's own bytes.
TEST(SharedStringTest, StaticTextIsReferredToNotCopied) {
  static constexpr char kID[] = "chatbot-response-de";
  const SharedString id = SharedString::Static(kID);
  SharedString copy;
  {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested.
    const SharedString inner = id;
    copy = inner;
  }
  EXPECT_EQ(copy, "chatbot-response-de");
  EXPECT_EQ(copy.view().data(), kID);
  EXPECT_EQ(id.Substr(8).view().data(), kID + 8);
  EXPECT_EQ(SharedString::Static({}), "");
}

// An owned string keeps its bytes for all its copies and parts.
TEST(SharedStringTest, OwnedStringOutlivesItsFirstHolder) {
  SharedString part;
  {
    const SharedString whole(std::string("Anfang Ende"));
    part = whole.Substr(7);
  }
  EXPECT_EQ(part, "Ende");
}

}  // namespace
}  // namespace korvane::scanner
