/*
 * Checks the format helpers against tables of templates, strings and numbers, with each expected
 * text written out in full.
 */
#include "internal/platform/format/format.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace korvane::format {
namespace {

TEST(SprintfTest, Verbs) {
  struct Case {
    std::string tmpl;
    std::vector<Arg> args;
    std::string want;
  };
  // Covers each verb kind, %% escaping, non-ASCII template text and the three inline markers.
  // "%.0f" of 62.5 and 63.5 shows halves rounding to the even neighbour.
  const Case cases[] = {
      {"%d Treffer", {std::int64_t{3}}, "3 Treffer"},
      {"%.0f", {62.5}, "62"},
      {"%.0f", {63.5}, "64"},
      {"%.1f pro 1000 Wörter", {2.25}, "2.2 pro 1000 Wörter"},
      {"%d%%", {std::int64_t{40}}, "40%"},
      {"«%s»", {std::string("Fazit")}, "«Fazit»"},
      {"%q", {std::string("a\"b\n")}, "\"a\\\"b\\n\""},
      {"%v/%v", {std::int64_t{1}, 0.5}, "1/0.5"},
      {"no verbs", {}, "no verbs"},
      {"%d", {std::string("x")}, "%!d(string=x)"},
      {"%s and %s", {std::string("a")}, "a and %!s(MISSING)"},
      {"%s", {std::string("a"), std::int64_t{2}}, "a%!(EXTRA int64=2)"},
  };
  for (const Case& c : cases) {
    // The template is streamed into the failure message to tell the cases apart.
    EXPECT_EQ(Sprintf(c.tmpl, c.args), c.want) << c.tmpl;
  }
}

TEST(SprintfTest, ArgumentsListedAtTheCall) {
  // A string literal in the braced list converts to Arg's string alternative.
  EXPECT_EQ(Sprintf("%s: %d", {"Treffer", std::int64_t{3}}), "Treffer: 3");
  EXPECT_EQ(Sprintf("%.1f%%", {2.25}), "2.2%");
}

TEST(QuoteTest, Escapes) {
  EXPECT_EQ(Quote("xx"), "\"xx\"");
  EXPECT_EQ(Quote(""), "\"\"");
  EXPECT_EQ(Quote("Grüße"), "\"Grüße\"");
  EXPECT_EQ(Quote("a\\b"), "\"a\\\\b\"");
  EXPECT_EQ(Quote("\t\x01"), "\"\\t\\x01\"");
  // A lone 0xff byte is not valid UTF-8, so it is escaped as \xff.
  EXPECT_EQ(Quote("\xff"), "\"\\xff\"");
  EXPECT_EQ(Quote("\u200b"), "\"\\u200b\"");
}

TEST(FormatFloatTest, ShortestForm) {
  EXPECT_EQ(FormatFloat(62.5), "62.5");
  EXPECT_EQ(FormatFloat(3.0), "3");
  EXPECT_EQ(FormatFloat(0.1), "0.1");
  EXPECT_EQ(FormatFloat(1e21), "1e+21");
  // Exponent -5 is below -4, so the exponent form with a two-digit exponent is used.
  EXPECT_EQ(FormatFloat(0.00001), "1e-05");
}

TEST(NumberListTest, JoinedInOrder) {
  const std::pair<std::vector<std::uint64_t>, std::string> cases[] = {
      {{}, ""},
      {{7}, "7"},
      {{2, 5, 7}, "2, 5, 7"},
      {{10, 3}, "10, 3"},
  };
  // The expected string doubles as the failure label.
  for (const auto& [numbers, want] : cases) EXPECT_EQ(NumberList(numbers), want) << want;
}

}  // namespace
}  // namespace korvane::format
