#include "internal/scanner/textutil/shared_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korvane::textutil {
namespace {

bool SameLines(const std::vector<Line>& a, const std::vector<Line>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Text != b[i].Text || a[i].Offset != b[i].Offset) return false;
  }
  return true;
}

bool SameStripped(const BoldStripped& a, const BoldStripped& b) { return a.Text == b.Text && a.Markers == b.Markers; }

// Every caller on any thread gets the one derivation of the shared text;
// another text with the same bytes, part of the text, and the text after
// the SharedText is gone are derived anew, alike.
TEST(SharedTextTest, OneDerivationWhileShared) {
  const std::string text = "# **Titel**\n\nText **fett**\n";
  const std::string copy = text;  // the same bytes elsewhere
  const std::vector<Line> lines = SplitLines(text);
  const BoldStripped stripped = StripBold(text);
  EXPECT_TRUE(SameLines(*LinesOf(text), lines));
  EXPECT_TRUE(SameStripped(*BoldStrippedOf(text), stripped));
  {
    const SharedText shared(text);
    std::vector<std::shared_ptr<const std::vector<Line>>> seen_lines(4);
    std::vector<std::shared_ptr<const BoldStripped>> seen_stripped(4);
    {
      std::vector<std::jthread> threads;
      for (std::size_t i = 0; i < seen_lines.size(); ++i) {
        threads.emplace_back([&, i] {
          seen_stripped[i] = BoldStrippedOf(text);
          seen_lines[i] = LinesOf(text);
        });
      }
    }
    for (std::size_t i = 0; i < seen_lines.size(); ++i) {
      EXPECT_EQ(seen_lines[i].get(), &shared.lines());
      EXPECT_EQ(seen_stripped[i].get(), &shared.bold_stripped());
    }
    EXPECT_TRUE(SameLines(shared.lines(), lines));
    EXPECT_TRUE(SameStripped(shared.bold_stripped(), stripped));

    const auto other_lines = LinesOf(copy);
    EXPECT_NE(other_lines.get(), &shared.lines());
    EXPECT_EQ(other_lines->front().Text.data(), copy.data());
    EXPECT_NE(BoldStrippedOf(copy).get(), &shared.bold_stripped());
    EXPECT_EQ(LinesOf(std::string_view(text).substr(0, 11))->size(), 1u);
    EXPECT_EQ(BoldStrippedOf(std::string_view(text).substr(0, 11))->Text, "# Titel");
  }
  EXPECT_TRUE(SameLines(*LinesOf(text), lines));
  EXPECT_TRUE(SameStripped(*BoldStrippedOf(text), stripped));
}

// The code spans and the stripped text's word count are made once for the
// shared text and are what the unshared functions give.
TEST(SharedTextTest, CodeSpansAndWordCountWhileShared) {
  const std::string text = "Ein **fettes** Wort und `code hier` und [Link](http://x.y/z).\n";
  const std::vector<Span> spans = BuildCodeSpans(text).spans();
  const std::int64_t words = CountWords(StripBold(text).Text);
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(CodeSpansOf(text)->spans(), spans);
  EXPECT_EQ(StrippedWordCountOf(text), words);
  const SharedText shared(text);
  std::vector<std::shared_ptr<const SpanSet>> seen(4);
  std::vector<std::int64_t> counted(4);
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      threads.emplace_back([&, i] {
        seen[i] = CodeSpansOf(text);
        counted[i] = StrippedWordCountOf(text);
      });
    }
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].get(), seen[0].get());
    EXPECT_EQ(counted[i], words);
  }
  EXPECT_EQ(seen[0]->spans(), spans);
  EXPECT_NE(CodeSpansOf(std::string(text)).get(), seen[0].get());
}

// Two texts shared at once each keep their own derivations.
TEST(SharedTextTest, TextsSharedAtOnceStayApart) {
  const std::string a = "**a**\nb", b = "c\n**d**";
  const SharedText shared_a(a);
  const SharedText shared_b(b);
  EXPECT_EQ(BoldStrippedOf(a)->Text, "a\nb");
  EXPECT_EQ(BoldStrippedOf(b)->Text, "c\nd");
  EXPECT_EQ(LinesOf(b).get(), &shared_b.lines());
  EXPECT_EQ(LinesOf(a).get(), &shared_a.lines());
}

}  // namespace
}  // namespace korvane::textutil
