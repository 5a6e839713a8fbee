#include "internal/scanner/textutil/shared_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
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
  const scanner::SharedString text(std::string("# **Titel**\n\nText **fett**\n"));
  const std::string copy(text);  // the same bytes elsewhere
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
  const scanner::SharedString text(std::string("Ein **fettes** Wort und `code hier` und [Link](http://x.y/z).\n"));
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

// A part of the shared text shares its bytes and keeps them alive; a part
// of any other text is a copy, and TextParts makes one for all its parts.
TEST(SharedTextTest, PartsShareTheTextsBytes) {
  const std::string plain = "Anfang Mitte Ende";
  scanner::SharedString part_of_shared;
  {
    scanner::SharedString text(plain);
    const SharedText shared(text);
    const std::string_view whole = text;
    part_of_shared = PartOf(text, whole.substr(7, 5));
    EXPECT_EQ(part_of_shared.view().data(), whole.data() + 7);
    EXPECT_EQ(TextParts(text).Of(whole.substr(13)).view().data(), whole.data() + 13);
    const scanner::SharedString copied = PartOf(plain, std::string_view(plain).substr(7, 5));
    EXPECT_NE(copied.view().data(), plain.data() + 7);
    EXPECT_EQ(copied, "Mitte");
  }
  // Parts of a text nobody shares come from one copy of it.
  TextParts parts(plain);
  const scanner::SharedString start = parts.Of(std::string_view(plain).substr(0, 6));
  const scanner::SharedString end = parts.Of(std::string_view(plain).substr(13));
  EXPECT_EQ(start, "Anfang");
  EXPECT_EQ(end, "Ende");
  EXPECT_NE(start.view().data(), plain.data());
  EXPECT_EQ(end.view().data(), start.view().data() + 13);
  EXPECT_EQ(part_of_shared, "Mitte");  // the text is gone, its part is not
  EXPECT_EQ(part_of_shared.Substr(1, 100), "itte");
  EXPECT_EQ(part_of_shared.Substr(5), "");
  EXPECT_THROW(part_of_shared.Substr(6), std::out_of_range);
}

// Two texts shared at once each keep their own derivations.
TEST(SharedTextTest, TextsSharedAtOnceStayApart) {
  const scanner::SharedString a(std::string("**a**\nb")), b(std::string("c\n**d**"));
  const SharedText shared_a(a);
  const SharedText shared_b(b);
  EXPECT_EQ(BoldStrippedOf(a)->Text, "a\nb");
  EXPECT_EQ(BoldStrippedOf(b)->Text, "c\nd");
  EXPECT_EQ(LinesOf(b).get(), &shared_b.lines());
  EXPECT_EQ(LinesOf(a).get(), &shared_a.lines());
}

}  // namespace
}  // namespace korvane::textutil
