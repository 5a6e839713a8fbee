/*
 * Pairs each finding's description key with its template by position: kFindingKeys fixes the
 * order, and BuildFindingDescriptions zips it with a templates array of the same length, one array
 * per language, into a lookup map keyed by string.
 */
#include "internal/locale/catalogue.h"

namespace korvane::locale {

// A key is the RuleID of the finding, except thematic-break-heading (a
// thematic break before a heading). Rules without an entry here, such as
// en-dash-word-join and most invisible-space rules, show their English
// Description in both languages.
const std::array<std::string_view, kFindingCount> kFindingKeys = {
    "em-dash",
    "right-double-quote",
    "left-single-quote",
    "ellipsis",
    "non-breaking-space",
    "zero-width-space",
    "hair-space",
    "thin-space",
    "narrow-no-break-space",
    "bom",
    "minus-sign",
    "thematic-break",
    "thematic-break-heading",
    "emoji",
    "label-colon-list",
    "bold-overuse",
    "skipping-heading-levels",
    "rule-of-three",
    "chatgpt-turn-reference",
    "chatgpt-content-reference",
    "chatgpt-oai-citation",
    "chatgpt-attribution-json",
    "chatgpt-attached-file",
    "grok-card",
    "chatgpt-web-reference",
    "chatgpt-utm-source",
    "grok-referrer",
    "copilot-utm-source",
    "chatbot-response",
    "chatbot-response-de",
    "chatbot-response-fr",
    "bracketed-placeholder",
    "url-placeholder",
    "date-placeholder",
    "html-comment-placeholder",
    "angle-bracket-placeholder",
    "ellipsis-placeholder",
    "ae-umlaut",
    "oe-umlaut",
    "ue-umlaut",
    "ae-umlaut-upper",
    "oe-umlaut-upper",
    "ue-umlaut-upper",
    "ae-umlaut-allcaps",
    "oe-umlaut-allcaps",
    "ue-umlaut-allcaps",
    "ai-vocabulary",
    "negative-parallelism",
    "superficial-analysis",
    "promotional-language",
    "vague-attribution",
    "hedging-stack",
    "sentence-starter-cascade",
    "empty-transition-sentence",
    "colon-bullet-cascade",
    "heading-capitalisation-english-style",
    "meta-disclaimer-signature",
    "eszett",
    "german-quotes",
};

// Position i of `templates` must hold the text for kFindingKeys[i], so reordering one array
// without the other silently swaps descriptions. The map reserves kFindingCount buckets up front.
FindingDescriptionMap BuildFindingDescriptions(const FindingTemplates& templates) {
  FindingDescriptionMap map(kFindingCount);
  for (std::size_t i = 0; i < kFindingCount; ++i) {
    // emplace keeps the first entry for a repeated key, so a duplicate key would silently drop a
    // template; the test's count of 59 entries per language catches that.
    map.emplace(kFindingKeys[i], templates[i]);
  }
  return map;
}

}  // namespace korvane::locale
