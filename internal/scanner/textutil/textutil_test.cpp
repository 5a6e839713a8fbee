/*
 * These tests pin down the text helpers with short texts whose byte offsets are worked out by
 * hand, so each expected Span or offset can be checked by counting. Code-span tests go through the
 * Spans helper, which reads the merged result of the one-argument BuildCodeSpans. One test also
 * checks that the two-argument overload, given BuildFencedBlocks of the same text, gives the same
 * spans. The tests for words, context windows and garble detection use multi-byte UTF-8
 * characters, so offsets count bytes, not characters.
 */
#include "internal/scanner/textutil/textutil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace korvane::textutil {
namespace {

using testing::ElementsAre;

std::vector<Span> Spans(std::string_view text) { return BuildCodeSpans(text).spans(); }
std::int64_t Len(std::string_view s) { return static_cast<std::int64_t>(s.size()); }

TEST(BuildCodeSpansTest, FencedBlocks) {
  {
    std::string open = "```cpp\n";
    // The block opens at 2, after "x\n", and its lines take 7, 7 and 7 bytes, so it ends at 23.
    // The closing fence has four backticks and trailing spaces and still closes the three-backtick
    // block.
    std::string text = "x\n" + open + "int a;\n````  \n\nnach";
    // From the opening line to just after the closing line's line feed.
    EXPECT_THAT(Spans(text), ElementsAre(Span{2, 2 + Len(open) + 7 + 7}));
  }
  {
    std::string text = "~~~\ncode\n```\nmore";  // backticks don't close tildes
    EXPECT_THAT(Spans(text), ElementsAre(Span{0, Len(text)}));
  }
  {
    // The block starts at 3, after the 3 bytes of "a\r\n". Here, and with the unterminated last
    // line below, the span ends at the text's end.
    std::string text = "a\r\n```\r\ncode\r\n```\r\nb\r\n";  // CRLF: never closes
    EXPECT_THAT(Spans(text), ElementsAre(Span{3, Len(text)}));
  }
  {
    std::string text = "a\r\n```\r\ncode\r\n```";  // last line without ending closes
    EXPECT_THAT(Spans(text), ElementsAre(Span{3, Len(text)}));
  }
  {
    std::string text = "  ```\nx\n  ```\ny";  // indentation allowed on both lines
    // "  ```\n", "x\n" and "  ```\n" are 6, 2 and 6 bytes, so the span ends at 14 and the trailing
    // "y" stays outside.
    EXPECT_THAT(Spans(text), ElementsAre(Span{0, 14}));
  }
}

TEST(BuildCodeSpansTest, InlineCode) {
  // `` opens nothing without a closing `` on the line; the singles pair.
  std::string text = "a `` b `c` d";
  // The backticks at 2 and 3 open nothing, so the single backticks at 7 and 9 pair up and give [7,
  // 10).
  EXPECT_THAT(Spans(text), ElementsAre(Span{7, 10}));
  EXPECT_TRUE(Spans("`a\nb`").empty());  // never across a line feed
  // A double-backtick span from 2 to 9 can hold a single backtick inside it.
  EXPECT_THAT(Spans("x ``a`b`` y"), ElementsAre(Span{2, 9}));
  std::string fenced = "```\n`x` \n```\n";
  // Inline code inside a fenced block adds no span of its own; only the block's span is left.
  EXPECT_THAT(Spans(fenced), ElementsAre(Span{0, Len(fenced)}));
}

TEST(BuildCodeSpansTest, LinksAndUrls) {
  std::string text = "[Text](https://example.org/a \"Titel\") und";
  std::int64_t target = 7;
  // The target starts after "[Text](" at 7 and stops before the space, so the quoted title is not
  // part of the span.
  EXPECT_THAT(Spans(text), ElementsAre(Span{target, target + Len("https://example.org/a")}));
  std::string rel = "[a](docs/x.md)";
  // Relative targets count too: "docs/x.md" runs from 4 to 13.
  EXPECT_THAT(Spans(rel), ElementsAre(Span{4, 13}));
  std::string url = "siehe https://x.org/p?q=1) ok";
  // The URL starts at 6 and is 19 bytes long, ending at 25; the closing parenthesis after it is
  // left out.
  EXPECT_THAT(Spans(url), ElementsAre(Span{6, 25}));
  // Only the lower-case scheme is recognized.
  EXPECT_TRUE(Spans("HTTPS://x.org").empty());
}

// The fenced blocks alone: no inline code, link target or URL, and two
// blocks that touch are one span; the code spans made from them are the
// code spans of the text.
TEST(BuildFencedBlocksTest, FencedBlocksAlone) {
  const std::string text = "`a` https://x.y\n```\n# root\n```\n~~~\nb\n~~~\n[l](z) `c`\n";
  // The first line takes 16 bytes, so the fences start at 16, and the tilde block ends at 41. The
  // backtick block and the tilde block touch and come back as one span.
  EXPECT_THAT(BuildFencedBlocks(text).spans(), ElementsAre(Span{16, 41}));
  EXPECT_EQ(BuildCodeSpans(text, BuildFencedBlocks(text)).spans(), Spans(text));
  EXPECT_TRUE(BuildFencedBlocks("`a` und ``b``\n").spans().empty());
}

TEST(SpanSetTest, MergeAndContains) {
  // [0,5) inline code touching the URL [5,..) merges.
  SpanSet set = BuildCodeSpans("`abc`https://a.b c");
  // Inline code [0, 5) and the 11-byte URL [5, 16) touch, so they merge.
  EXPECT_THAT(set.spans(), ElementsAre(Span{0, 16}));
  // Contains is half-open: the End of each span is outside it.
  SpanSet apart({{0, 5}, {6, 9}});
  EXPECT_TRUE(apart.Contains(0));
  EXPECT_TRUE(apart.Contains(4));
  EXPECT_FALSE(apart.Contains(5));
  EXPECT_TRUE(apart.Contains(6));
  EXPECT_FALSE(apart.Contains(9));
  EXPECT_FALSE(SpanSet().Contains(0));
}

TEST(StripBoldTest, MarkersAndOffsets) {
  BoldStripped b = StripBold("**abc** def");
  EXPECT_EQ(b.Text, "abc def");
  EXPECT_THAT(b.Markers, ElementsAre(0, 5));
  // Stripped offset 0 is where the first marker stood, so it maps to just after that marker, at 2.
  // Offset 3 is where the marker at 5 stood, so it maps to 7. Offset 4 is a plain shift by both
  // markers' 4 bytes, so it maps to 8.
  EXPECT_EQ(b.OriginalOffset(0), 2);
  EXPECT_EQ(b.OriginalOffset(3), 7);
  EXPECT_EQ(b.OriginalOffset(4), 8);
  // Each run of three asterisks loses one "**" and keeps a single asterisk.
  EXPECT_EQ(StripBold("***x***").Text, "*x*");
  EXPECT_EQ(StripBold("a****b").Text, "ab");
  // Single asterisks and underscores are not markers.
  EXPECT_EQ(StripBold("*a* _b_").Text, "*a* _b_");
}

TEST(ExtractWordTest, Words) {
  std::string text = "Das ist Grün-Über-Fläche.";
  EXPECT_EQ(ExtractWord(text, 8), "Grün-Über-Fläche");
  // Offset 10 is the first byte of "ü", which starts after "Gr" at 8. Any offset inside the word
  // gives the whole hyphenated word, without the period.
  EXPECT_EQ(ExtractWord(text, 10), "Grün-Über-Fläche");
  EXPECT_EQ(ExtractWord("geht's gut", 2), "geht's");
  // Offset 2 is the comma, so no word surrounds it.
  EXPECT_EQ(ExtractWord("a , b", 2), "");
  EXPECT_EQ(ExtractWord("ab\xff"
                        "cd",
                        1),
            "ab");  // invalid byte ends a word
  EXPECT_EQ(ExtractWord("", 0), "");
}

TEST(ClassifyTest, PunctuationAndGarble) {
  EXPECT_FALSE(IsPunctuation(U'-'));
  EXPECT_FALSE(IsPunctuation(U'\''));
  EXPECT_TRUE(IsPunctuation(U'.'));
  // Symbols such as "€" count as punctuation here.
  EXPECT_TRUE(IsPunctuation(U'€'));
  EXPECT_FALSE(IsPunctuation(U'ä'));
  EXPECT_TRUE(IsGarbledOCR("Pr1fung"));
  EXPECT_TRUE(IsGarbledOCR("Prıfung"));
  EXPECT_TRUE(IsGarbledOCR("İstanbul"));
  EXPECT_FALSE(IsGarbledOCR("Prüfung"));
  // Digits alone don't count as garbled; only digits mixed with letters do.
  EXPECT_FALSE(IsGarbledOCR("2024"));
  // "ı" takes bytes 150 and 151. A radius of 100 around 100 reaches up to 200 and covers both
  // bytes. Around 0, the window stops at 100.
  std::string text = std::string(150, 'a') + "ı" + std::string(150, 'b');
  EXPECT_TRUE(IsGarbledContext(text, 100, 100));
  EXPECT_FALSE(IsGarbledContext(text, 0, 100));
  // The window is 50 plus 101, which is 151 and exclusive, so only byte 150 of the character falls
  // inside it.
  EXPECT_FALSE(IsGarbledContext(text, 50, 101));  // window ends inside the character
}

TEST(CountWordsTest, Table) {
  struct Case {
    std::string text;
    std::int64_t want;
  };
  // Unlike ExtractWord, hyphen and apostrophe split words here: "Lern-Ziel" counts twice and "x'y"
  // is 2. "€" and the invalid byte join words, so "5 € plus" is 3 and "a\xff b" is 2.
  const Case cases[] = {
      {"Das Lern-Ziel zählt.", 4}, {"", 0}, {" ,. ! ", 0}, {"5 € plus", 3}, {"a\xff b", 2}, {"x'y", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CountWords(c.text), c.want) << c.text;
}

TEST(HasReadableTextTest, LettersOrDigitsOutsidePageMarkers) {
  struct Case {
    std::string text;
    bool readable;
  };
  // Page markers match with any letter case and extra spaces, and also in the backslash-escaped
  // form. A marker needs a number, and a letter right after a marker still counts as readable
  // text.
  const Case cases[] = {
      {"", false},
      {" \n\t\r\n", false},
      {"<!-- page 1 -->\n", false},
      {"<!-- page 1 -->\n\n<!-- PAGE  2 -->\n\\<\\!-- page 3 --\\>\n", false},
      {"<!-- page 1 -->\n— … • | ** --- 😀 \xef\xbf\xbd\n", false},
      {"\x1b\x07\x7f\x0c", false},
      {"<!-- page 1 -->\nä", true},
      {"<!-- page 1 -->\n7", true},
      {"page", true},
      {"<!-- page 1 -->x", true},
      {"<!-- page 1 --><!-- page 2 -->", false},
      {"<!-- page 1 -->\n\n<!-- page 2 -->\n\n<!-- page 3 -->\nb", true},  // after the last of many
      {"<!-- page 1 -->\n, \n<!-- page 2 -->", false},
      {"<!-- page -->", true},  // no number: not a marker
      {"日本", true},
      {"٣", true},  // an Arabic-Indic digit
  };
  for (const Case& c : cases) EXPECT_EQ(HasReadableText(c.text), c.readable) << '"' << c.text << '"';
}

TEST(FilterContainedSpansTest, KeepsOuterSpans) {
  // In sorted order the two [0, 10) spans come first, and index 1 wins by input order. Index 2 and
  // [2, 5) lie inside it, while [12, 14) stands apart.
  EXPECT_THAT(FilterContainedSpans({{2, 5}, {0, 10}, {0, 10}, {12, 14}}), ElementsAre(1, 3));
  // [2, 6) only overlaps [0, 4), so it is kept, and [3, 5) lies wholly inside it.
  EXPECT_THAT(FilterContainedSpans({{0, 4}, {2, 6}, {3, 5}}), ElementsAre(0, 1));
  EXPECT_TRUE(FilterContainedSpans({}).empty());
}

TEST(ExtractContextTest, WindowsWidenToWholeCharacters) {
  // From 1 - 3, clamped to 0, up to 1 + 3 = 4, with the end exclusive.
  EXPECT_EQ(ExtractContext("abcdef", 1, 3), "abcd");
  std::string text = "xü" + std::string(10, 'a') + "üy";        // ü at 1..3 and 13..15
  // 12 - 10 = 2 falls inside the first "ü" and moves back to 1. 12 + 10 = 22 is clamped to the
  // text's 16 bytes.
  EXPECT_EQ(ExtractContext(text, 12, 10), text.substr(1, 15));  // left edge 2 -> 1
  // 4 - 10 is clamped to 0. 4 + 10 = 14 falls inside the second "ü" and moves forward to 15.
  EXPECT_EQ(ExtractContext(text, 4, 10), text.substr(0, 15));   // right edge 14 -> 15
  EXPECT_EQ(ExtractContext("", 0, 120), "");
}

TEST(CountConfidenceTest, Thresholds) {
  // Both thresholds are inclusive: 4 is medium and 6 is high.
  EXPECT_EQ(CountConfidence(3, 4, 6), scanner::Confidence::kLow);
  EXPECT_EQ(CountConfidence(4, 4, 6), scanner::Confidence::kMedium);
  EXPECT_EQ(CountConfidence(5, 4, 6), scanner::Confidence::kMedium);
  EXPECT_EQ(CountConfidence(6, 4, 6), scanner::Confidence::kHigh);
  EXPECT_EQ(CountConfidence(60, 4, 6), scanner::Confidence::kHigh);
}

}  // namespace
}  // namespace korvane::textutil
