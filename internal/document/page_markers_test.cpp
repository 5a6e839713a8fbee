/*
 * Tests page-marker injection and its three matchers on small German texts, checking the text
 * produced and, through ScopedLogCapture, the log lines each call emits. The cases pin down
 * unlocated pages, repeated first lines, boundaries inside a line, multi-byte text, escaped
 * headings and the limits of the phrase windows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/document/internal.h"
#include "internal/document/testing/log_capture.h"

namespace korvane::document {
namespace {

using extract::testing::ScopedLogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Page numbers are kept as given, not taken from the position in the list.
std::vector<extract::Page> Pages(std::initializer_list<std::pair<std::uint64_t, const char*>> pages) {
  std::vector<extract::Page> out;
  for (auto [number, text] : pages) out.push_back({number, text});
  return out;
}

TEST(InjectPageMarkersTest, MarkersBeforeEachPageStart) {
  std::string text = "Erste Seite.\nNoch mehr.\nZweite Seite beginnt.\nEnde.";
  ScopedLogCapture log;
  EXPECT_EQ(injectPageMarkers(text, Pages({{1, "Erste Seite.\nNoch mehr."}, {2, "Zweite Seite beginnt.\nEnde."}})),
            "<!-- page 1 -->\nErste Seite.\nNoch mehr.\n<!-- page 2 -->\nZweite Seite beginnt.\nEnde.");
  // "Erste Seite.\nNoch mehr.\n" is 24 bytes, so page 2's boundary is at offset 24; one DEBUG line
  // per page comes before the single INFO line.
  EXPECT_THAT(log.lines(),
              ElementsAre("DEBUG page boundary found page=1 offset=0", "DEBUG page boundary found page=2 offset=24",
                          "INFO injecting page markers into embedded text pages_total=2 pages_found=2"));
}

TEST(InjectPageMarkersTest, NothingLocatedLeavesTextUnchanged) {
  ScopedLogCapture log;
  EXPECT_EQ(injectPageMarkers("abc", {}), "abc");
  EXPECT_THAT(log.lines(), IsEmpty());
  // "xyz" is not in the text, "" is an empty page and " \n\t\n" has no non-blank line: each warns,
  // and with no boundary found no INFO line follows.
  EXPECT_EQ(injectPageMarkers("abc", Pages({{1, "xyz"}, {2, ""}, {3, " \n\t\n"}})), "abc");
  EXPECT_THAT(log.lines(), ElementsAre("WARN could not locate page boundary in content page=1",
                                       "WARN could not locate page boundary in content page=2",
                                       "WARN could not locate page boundary in content page=3"));
}

TEST(InjectPageMarkersTest, BoundaryInsideALineGetsALineFeedFirst) {
  EXPECT_EQ(injectPageMarkers("Ende Seite eins. Anfang zwei", Pages({{7, "Anfang zwei"}})),
            "Ende Seite eins. \n<!-- page 7 -->\nAnfang zwei");
}

TEST(InjectPageMarkersTest, UnlocatedPageKeepsTheSearchStart) {
  // Page 2 is missing; page 3 is still sought after page 1's boundary, and
  // the page numbers are the records' own.
  std::string text = "Alpha\nGamma\n";
  EXPECT_EQ(injectPageMarkers(text, Pages({{3, "Alpha"}, {4, "Beta"}, {5, "Gamma"}})),
            "<!-- page 3 -->\nAlpha\n<!-- page 5 -->\nGamma\n");
}

TEST(InjectPageMarkersTest, RepeatedFirstLinesTakeTheNextOccurrence) {
  std::string text = "Kopfzeile\nEins\nKopfzeile\nZwei\n";
  EXPECT_EQ(injectPageMarkers(text, Pages({{1, "Kopfzeile\nEins"}, {2, "Kopfzeile\nZwei"}})),
            "<!-- page 1 -->\nKopfzeile\nEins\n<!-- page 2 -->\nKopfzeile\nZwei\n");
}

TEST(InjectPageMarkersTest, ExistingMarkersAreNotLookedFor) {
  std::string text = "<!-- page 1 -->\n\nText\n";
  // The existing marker is copied as text; "Text" starts at offset 17 after a line feed, so the
  // new marker gets no extra line feed.
  EXPECT_EQ(injectPageMarkers(text, Pages({{1, "Text"}})), "<!-- page 1 -->\n\n<!-- page 1 -->\nText\n");
}

TEST(InjectPageMarkersTest, MultiByteTextIsCopiedUnchanged) {
  std::string text = "Größe – ü\nÄrger über Öl\n";
  EXPECT_EQ(injectPageMarkers(text, Pages({{1, "Größe – ü"}, {2, "Ärger über Öl"}})),
            "<!-- page 1 -->\nGröße – ü\n<!-- page 2 -->\nÄrger über Öl\n");
}

TEST(FindPageBoundaryTest, Cases) {
  struct Case {
    const char* name;
    std::string text;
    std::string page;
    std::int64_t start;
    std::int64_t want;
  } cases[] = {
      {"plain first line", "xx\nHallo Welt\n", "Hallo Welt\nmehr", 0, 3},
      {"relative to the search start", "Hallo\nHallo\n", "Hallo", 1, 6},
      {"start at the end", "Hallo", "Hallo", 5, -1},
      {"empty page", "Hallo", "", 0, -1},
      {"short line inside a word", "Seite 13 von 20", "3", 0, 7},
      {"escaped heading level one", "intro\n# 1\\. Einleitung\nText", "1. Einleitung\nText", 0, 6},
      {"escaped heading level two", "intro\n## 2\\. Methode\n", "2. Methode", 0, 6},
      {"plain match inside a heading line", "x\n### Fazit.\n", "Fazit.", 0, 6},
      {"third phrase", "zz ccc dddd eeee ffff gg", "aaaa bbbb ccc dddd eeee ffff", 0, 3},
      {"rest after four blank lines", "a\nb\nc\n", "\n \n\t\n\u00A0\n b\nc ", 0, 2},
  };
  // "Seite 13" holds "3" at 7, since a plain search ignores word edges; "Fazit." is found as
  // written before any escaping is tried; in the last case four blank pieces leave "b\nc", found
  // at 2.
  for (const Case& c : cases) {
    EXPECT_EQ(findPageBoundary(c.text, c.page, c.start), c.want) << c.name;
  }
}

TEST(FirstNonEmptyLineTest, Cases) {
  // Unicode spaces count as blank: the em space and no-break space around "Titel" are trimmed.
  EXPECT_EQ(firstNonEmptyLine("\n  \n\u2003Titel\u00A0 \nText"), "Titel");
  // After four empty lines the fifth piece is the whole rest, so the result keeps its inner line
  // feed.
  EXPECT_EQ(firstNonEmptyLine("\n\n\n\n  Rest\nder Seite  "), "Rest\nder Seite");
  EXPECT_EQ(firstNonEmptyLine("\n \n\t\n\r\n"), "");
  EXPECT_EQ(firstNonEmptyLine(""), "");
}

TEST(MatchWithHeadingPrefixTest, Cases) {
  EXPECT_EQ(matchWithHeadingPrefix("a\n## 3\\.1\\. Teil", "3.1. Teil"), 2);
  EXPECT_EQ(matchWithHeadingPrefix("a\n# 3.1. Teil", "3.1. Teil"), 2);
  // The escaped form is preferred even when the plain form comes first.
  EXPECT_EQ(matchWithHeadingPrefix("# 1. A\n# 1\\. A", "1. A"), 7);
  // Without a blank after the '#' no heading is matched.
  EXPECT_EQ(matchWithHeadingPrefix("#Teil", "Teil"), -1);
  EXPECT_EQ(matchWithHeadingPrefix("Teil", "Teil"), -1);
}

TEST(MatchByPhraseTest, Cases) {
  // Four short words make a phrase under 15 bytes, which is never used.
  EXPECT_EQ(matchByPhrase("ab cd ef gh", "ab cd ef gh ij"), -1);
  // Fewer than four words never make a phrase.
  EXPECT_EQ(matchByPhrase("eins zwei drei", "eins zwei drei"), -1);
  // Window 21 (words 20 to 23) is the last one tried.
  std::string page;
  for (int i = 0; i < 30; ++i) page += "wort" + std::to_string(100 + i) + " ";
  // Thirty words give last start min(26, 20) = 20, so wort120 to wort123 is tried and found at 2,
  // while the window starting at wort121 never is.
  EXPECT_EQ(matchByPhrase("X wort120 wort121 wort122 wort123", page), 2);
  EXPECT_EQ(matchByPhrase("X wort121 wort122 wort123 wort124", page), -1);
  // Runs of Unicode white space split words; the phrase joins them by blanks.
  EXPECT_EQ(matchByPhrase("..Grüße\u00A0aus Zürich heute", "Grüße\u00A0aus\u2003 Zürich\n\nheute"), -1);
  EXPECT_EQ(matchByPhrase("..Grüße aus Zürich heute", "Grüße\u00A0aus\u2003 Zürich\n\nheute"), 2);
}

}  // namespace
}  // namespace korvane::document
