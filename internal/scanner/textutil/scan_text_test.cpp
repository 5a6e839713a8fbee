/*
 * Tests ScanText. Concurrent callers all get one derivation, equal to the plain function's result.
 * Parts share the text's bytes and outlive it, while foreign views are copied. Scanner::Scan on a
 * plain string copies it into a ScanText whose parts the findings keep.
 */
#include "internal/scanner/textutil/scan_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korvane::textutil {
namespace {

// Line is compared on Text and Offset only.
bool SameLines(const std::vector<Line>& a, const std::vector<Line>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Text != b[i].Text || a[i].Offset != b[i].Offset) return false;
  }
  return true;
}

// Scanners on many threads ask at once: each derivation is made once, is
// what the plain function gives, and points into the shared text.
TEST(ScanTextTest, EachDerivationIsMadeOnceForAllThreads) {
  // A heading, bold text, inline code, a link and a fenced block holding "# root" make every
  // derivation nonempty.
  const scanner::SharedString shared(
      std::string("# **Titel**\n\nEin **fettes** Wort und `code` [Link](http://x.y/z)\n```\n# root\n```\n"));
  const ScanText text(shared);
  // Made from a SharedString, the ScanText reads the same bytes without copying them.
  EXPECT_EQ(text.view().data(), shared.view().data());
  struct Seen {
    const std::vector<Line>* lines;
    const BoldStripped* stripped;
    std::int64_t words;
    const SpanSet* code;
    const SpanSet* fenced;
  };
  std::vector<Seen> seen(4);
  {
    // Each jthread joins when this block ends, so every slot is filled before the checks.
    std::vector<std::jthread> threads;
    for (Seen& s : seen) {
      threads.emplace_back([&] {
        s = {&text.lines(), &text.bold_stripped(), text.stripped_word_count(), &text.code_spans(),
             &text.fenced_blocks()};
      });
    }
  }
  for (const Seen& s : seen) {
    // &seen[0].lines[0] is the same pointer as seen[0].lines.
    EXPECT_EQ(s.lines, &seen[0].lines[0]);
    EXPECT_EQ(s.stripped, seen[0].stripped);
    EXPECT_EQ(s.code, seen[0].code);
    EXPECT_EQ(s.fenced, seen[0].fenced);
    EXPECT_EQ(s.words, CountWords(StripBold(shared).Text));
  }
  EXPECT_TRUE(SameLines(text.lines(), SplitLines(shared)));
  // Lines are views into the shared bytes.
  EXPECT_EQ(text.lines().front().Text.data(), shared.view().data());
  EXPECT_EQ(text.bold_stripped().Text, StripBold(shared).Text);
  EXPECT_EQ(text.bold_stripped().Markers, StripBold(shared).Markers);
  ASSERT_FALSE(text.code_spans().spans().empty());
  EXPECT_EQ(text.code_spans().spans(), BuildCodeSpans(shared).spans());
  ASSERT_FALSE(text.fenced_blocks().spans().empty());
  EXPECT_EQ(text.fenced_blocks().spans(), BuildFencedBlocks(shared).spans());
}

// A part shares the text's bytes and keeps them alive after the ScanText
// and the string it was made from are gone; a view from elsewhere is copied.
TEST(ScanTextTest, PartsShareTheTextsBytes) {
  const std::string plain = "Anfang Mitte Ende";
  scanner::SharedString middle, end, copied;
  {
    const ScanText text{std::string_view(plain)};  // a copy of its own
    const std::string_view whole = text;
    // The string_view constructor copies, so the text lives elsewhere.
    EXPECT_NE(whole.data(), plain.data());
    middle = text.Part(whole.substr(7, 5));
    end = text.Part(whole.substr(13));
    EXPECT_EQ(middle.view().data(), whole.data() + 7);
    EXPECT_EQ(end.view().data(), whole.data() + 13);
    // An empty view at the very end still lies within the text.
    EXPECT_EQ(text.Part(whole.substr(17)), "");
    // A view into plain, not into the ScanText's copy, is copied again.
    copied = text.Part(std::string_view(plain).substr(7, 5));
    EXPECT_NE(copied.view().data(), plain.data() + 7);
  }
  EXPECT_EQ(middle, "Mitte");
  EXPECT_EQ(end, "Ende");
  EXPECT_EQ(copied, "Mitte");
  EXPECT_EQ(middle.Substr(1, 100), "itte");
  EXPECT_EQ(middle.Substr(5), "");
  // Substr clamps the length; a start equal to the size gives an empty string, and a start past it
  // throws.
  EXPECT_THROW(middle.Substr(6), std::out_of_range);
}

// A Scan over a plain text works on a ScanText of its own.
class PartsOfText : public scanner::Scanner {
 public:
  std::string_view ID() const override { return "parts"; }
  std::string_view Name() const override { return "parts"; }
  std::string_view Description() const override { return "the text's lines as contexts"; }
  std::vector<std::string> Languages() const override { return {}; }
  StatusOr<std::vector<scanner::Finding>> Scan(const Context&, const ScanText& text) const override {
    std::vector<scanner::Finding> out;
    for (const Line& line : text.lines()) {
      scanner::Finding f;
      f.Context = text.Part(line.Text);
      f.Offset = line.Offset;
      out.push_back(std::move(f));
    }
    return out;
  }
};

TEST(ScanTextTest, ScanOfPlainTextMakesItsOwn) {
  const PartsOfText rule;
  const scanner::Scanner& s = rule;
  std::string plain = "eins\nzwei";
  auto found = s.Scan(Context::Background(), plain);
  // Overwriting the string after the scan shows that the findings hold their own copy.
  plain.assign("xxxx\nxxxx");
  ASSERT_TRUE(found.has_value());
  ASSERT_EQ(found->size(), 2u);
  EXPECT_EQ((*found)[0].Context, "eins");
  EXPECT_EQ((*found)[1].Context, "zwei");
  EXPECT_EQ((*found)[1].Offset, 5);
  // Both contexts come from one copy: "zwei" starts five bytes after "eins".
  EXPECT_EQ((*found)[1].Context.view().data(), (*found)[0].Context.view().data() + 5);
}

}  // namespace
}  // namespace korvane::textutil
