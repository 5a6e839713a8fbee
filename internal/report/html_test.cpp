/*
 * Tests RenderHTML and EscapeCSSString by rendering fixed report data and searching the HTML for
 * exact fragments. Row and Data build a two-finding ReportData with every label set. Each test
 * copies that data, changes a few fields and renders it. Count checks structure by tallying
 * occurrences. Template parse errors are tested through the overload that takes two templates
 * before the data.
 */
#include "internal/report/html.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace korvane::report {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Derives RuleID from the index, so index 2 gives "rule-2" and tests can find each row by that
// text.
FindingData Row(std::int64_t index, std::int64_t page, std::string heading) {
  FindingData f;
  f.Index = index;
  f.RuleID = "rule-" + std::to_string(index);
  f.Description = "desc";
  f.Confidence = "high confidence";
  f.ConfidenceClass = "high";
  f.TextFragment = "frag";
  f.Page = page;
  f.Heading = std::move(heading);
  return f;
}

ReportData Data() {
  ReportData d;
  d.DocumentName = "essay.pdf";
  d.GeneratedAt = "2026-12-16 09:05";
  d.LogoDataURI = "data:image/png;base64,AAAA";
  d.Labels.PagePrefix = "p. ";
  d.Labels.LabelPage = "Page";
  d.Labels.LabelScanner = "Scanner:";
  d.Labels.PageCounter = "Page ";
  d.Labels.PageCounterOf = " of ";
  d.Labels.Copyright = "© 2026 Vestrel";
  // The second finding has page 0 and no heading, so its location cell stays empty and its card
  // line has no page or heading part.
  d.Findings = {Row(1, 3, "Intro"), Row(2, 0, "")};
  d.TotalCount = 2;
  return d;
}

// A row's location joins PagePrefix, page and heading, as in "p. 3 — Intro". A card line adds " |
// Page n" and " | heading" only when they are present.
TEST(RenderHTMLTest, LocationAndCardLines) {
  const StatusOr<std::string> html = RenderHTML(Data());
  ASSERT_TRUE(html) << html.error().message();
  EXPECT_THAT(*html, HasSubstr("<td>p. 3 — Intro</td>"));
  EXPECT_THAT(*html, HasSubstr("<td class=\"rule\">rule-2</td><td class=\"high\">high confidence</td><td></td>"));
  EXPECT_THAT(*html, HasSubstr("Scanner: rule-1 | Page 3 | Intro</div>"));
  EXPECT_THAT(*html, HasSubstr("Scanner: rule-2</div>"));
  EXPECT_THAT(*html, HasSubstr("#2 — <span class=\"high\">high confidence</span>"));
}

// Counts matches that do not overlap, because each search resumes after the previous match: "aa"
// in "aaaa" counts 2, not 3.
std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The overview is one table, whose column heading the PDF writer repeats
// at the top of each page; the rows and the cards are in order.
TEST(RenderHTMLTest, OverviewInOneTable) {
  ReportData d = Data();
  d.Findings.clear();
  // 250 rows, all on page 1 with no heading, give the single-table and ordering checks a long
  // list.
  for (std::int64_t i = 1; i <= 250; ++i) d.Findings.push_back(Row(i, 1, ""));
  d.TotalCount = 250;
  const StatusOr<std::string> html = RenderHTML(d);
  ASSERT_TRUE(html) << html.error().message();
  EXPECT_EQ(Count(*html, "<table>"), 1u);
  EXPECT_EQ(Count(*html, "<thead>"), 1u);
  EXPECT_EQ(Count(*html, "<td class=\"index\">"), 250u);
  EXPECT_EQ(Count(*html, "<div class=\"card\">"), 250u);
  for (std::int64_t i = 1; i < 250; ++i) {
    // The > and < around each rule keep "rule-1" from matching inside "rule-10" or "rule-100".
    const std::string rule = ">rule-" + std::to_string(i) + "<", next = ">rule-" + std::to_string(i + 1) + "<";
    // find returns the first occurrence of each rule, so this compares where consecutive rules
    // first appear.
    EXPECT_LT(html->find(rule), html->find(next)) << rule;
  }
}

TEST(RenderHTMLTest, PageRulesCarryTheLabels) {
  const StatusOr<std::string> html = RenderHTML(Data());
  ASSERT_TRUE(html) << html.error().message();
  // The content value puts the PageCounter and PageCounterOf labels around counter(page) and
  // counter(pages).
  EXPECT_THAT(*html, HasSubstr("content: \"Page \" counter(page) \" of \" counter(pages);"));
  EXPECT_THAT(*html, HasSubstr("content: \"© 2026 Vestrel\";"));
  // None of the labels set in Data supplies this running-title value.
  EXPECT_THAT(*html, HasSubstr("string-set: doctitle \"Vestrel Korvane\";"));
}

TEST(RenderHTMLTest, EscapesByContext) {
  ReportData d = Data();
  d.Findings[0].TextFragment = "<script>alert('x')</script> & \"q\"";
  d.Findings[0].Heading = "<h1>";
  // Tries to close an attribute and open a tag; the expected output entity-escapes the quote and
  // the angle brackets.
  d.DocumentName = "a\"><img src=x>.pdf";
  // Tries to end the CSS string and the style element. This text goes through CSS hex escapes, not
  // HTML entities.
  d.Labels.PageCounter = "\"; } body { display: none } </style><p>";
  const StatusOr<std::string> html = RenderHTML(d);
  ASSERT_TRUE(html) << html.error().message();
  EXPECT_THAT(*html, HasSubstr("&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt; &amp; &quot;q&quot;"));
  EXPECT_THAT(*html, HasSubstr("— &lt;h1&gt;"));
  EXPECT_THAT(*html, HasSubstr("a&quot;&gt;&lt;img src=x&gt;.pdf"));
  EXPECT_THAT(*html, Not(HasSubstr("<script>")));
  // Each CSS hex escape ends with a space, so "\22 ;" is the escaped quote followed by the
  // original semicolon.
  EXPECT_THAT(*html, HasSubstr("content: \"\\22 ; } body { display: none } \\3C /style\\3E \\3C p\\3E \""));
  // The logo's data URL is trusted and goes in unchanged.
  EXPECT_THAT(*html, HasSubstr("<img src=\"data:image/png;base64,AAAA\" alt=\"Vestrel\">"));
}

// Each warning stands with the summary, before the overview, with its
// label; none, no warning element.
TEST(RenderHTMLTest, WarningsWithTheSummary) {
  ReportData d = Data();
  d.Labels.Warning = "Warning:";
  d.Labels.Overview = "Overview";
  // Rendering once without warnings first checks that no warning element is emitted at all.
  const StatusOr<std::string> none = RenderHTML(d);
  ASSERT_TRUE(none) << none.error().message();
  EXPECT_THAT(*none, Not(HasSubstr("class=\"warning\"")));

  d.Warnings = {"pages <2> & 5", "3 failed"};
  const StatusOr<std::string> html = RenderHTML(d);
  ASSERT_TRUE(html) << html.error().message();
  // Each warning is HTML-escaped and follows the bold Warning label.
  const std::size_t first = html->find("<p class=\"warning\"><b>Warning:</b> pages &lt;2&gt; &amp; 5</p>");
  const std::size_t second = html->find("<p class=\"warning\"><b>Warning:</b> 3 failed</p>");
  ASSERT_NE(first, std::string::npos) << *html;
  ASSERT_NE(second, std::string::npos) << *html;
  // The counts summary comes first, then the warnings in the given order, then the Overview
  // heading.
  EXPECT_LT(html->find("class=\"counts\""), first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, html->find("<h2>Overview</h2>"));
}

TEST(RenderHTMLTest, FetchesNothing) {
  const StatusOr<std::string> html = RenderHTML(Data());
  ASSERT_TRUE(html) << html.error().message();
  // A url(, http reference or @import would give the PDF writer something to fetch.
  EXPECT_THAT(*html, Not(HasSubstr("url(")));
  EXPECT_THAT(*html, Not(HasSubstr("http")));
  EXPECT_THAT(*html, Not(HasSubstr("@import")));
}

TEST(RenderHTMLTest, TemplateErrors) {
  // An unclosed section in the first template fails, and the error carries the "parsing template:
  // " prefix.
  const StatusOr<std::string> bad_page = RenderHTML("{{#Findings}}", "", Data());
  ASSERT_FALSE(bad_page);
  EXPECT_THAT(bad_page.error().message(), StartsWith("parsing template: Unclosed section"));
  // A closing tag with no opening section in the second template also fails; only the prefix is
  // checked.
  const StatusOr<std::string> bad_style = RenderHTML("", "{{/Labels}}", Data());
  ASSERT_FALSE(bad_style);
  EXPECT_THAT(bad_style.error().message(), StartsWith("parsing template: "));
}

// Plain and non-ASCII text pass through unchanged. A quote, backslash, apostrophe, newline, <, >
// or & becomes a hex escape followed by a space, so a newline becomes "\A ".
TEST(EscapeCSSStringTest, Cases) {
  const std::pair<std::string, std::string> cases[] = {
      {"Seite ", "Seite "},
      {"© 2026 Vestrel", "© 2026 Vestrel"},
      {"a\"b", "a\\22 b"},
      {"back\\slash", "back\\5C slash"},
      {"it's", "it\\27 s"},
      {"line\nbreak", "line\\A break"},
      {"</style>", "\\3C /style\\3E "},
      {"&", "\\26 "},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(EscapeCSSString(in), want) << in;
}

}  // namespace
}  // namespace korvane::report
