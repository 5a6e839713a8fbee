/*
 * Measures how densely a German text uses stock phrases from four tiers and reports the result as
 * at most one finding. The phrase rows are compiled once into a shared PhraseTable. MeasurePhrases
 * uses that table to produce hit, word and density figures. The hits then go back through the same
 * table in BuildAIVocabFragment, which names the phrases found in each tier. When MeasurePhrases
 * yields nothing, Scan returns an empty list rather than an error.
 */
#include "internal/scanner/rules/german/aivocabulary.h"

#include <string>

#include "internal/platform/format/format.h"
#include "internal/scanner/rules/german/phrasedensity.h"

namespace korvane::rules::german {
namespace {

// Serves as ID(), ScannerID and RuleID alike, so renaming it changes all three at once; the
// registration test pins this string.
constexpr std::string_view kID = "ai-vocabulary";

// The four tiers A to D, by the names the fragment shows.
constexpr std::string_view kConnectors = "connectors";
constexpr std::string_view kInflation = "inflation";
constexpr std::string_view kSummaries = "summaries";
constexpr std::string_view kVocabulary = "vocabulary";

// Written forms with umlaut, digraph, ß and ss are separate rows.
constexpr PhraseRow kPhrases[] = {
    // connectors (20)
    {"darüber hinaus", kConnectors},
    {"darueber hinaus", kConnectors},
    {"des weiteren", kConnectors},
    {"zudem", kConnectors},
    {"nicht zuletzt", kConnectors},
    {"ein weiterer wichtiger aspekt", kConnectors},
    {"ein weiterer aspekt", kConnectors},
    {"in diesem zusammenhang", kConnectors},
    {"in diesem kontext", kConnectors},
    {"vor diesem hintergrund", kConnectors},
    {"nichtsdestotrotz", kConnectors},
    {"gleichermassen", kConnectors},
    {"gleichermaßen", kConnectors},
    {"neben diesen aspekten", kConnectors},
    {"ergänzend dazu", kConnectors},
    {"ergaenzend dazu", kConnectors},
    {"hinzu kommt", kConnectors},
    {"ferner", kConnectors},
    {"überdies", kConnectors},
    {"ueberdies", kConnectors},
    // inflation (27)
    {"eine zentrale rolle", kInflation},
    {"eine entscheidende rolle", kInflation},
    {"eine wichtige rolle", kInflation},
    {"eine bedeutende rolle", kInflation},
    {"eine wesentliche rolle", kInflation},
    {"eine massgebliche rolle", kInflation},
    {"eine maßgebliche rolle", kInflation},
    {"von grosser bedeutung", kInflation},
    {"von großer bedeutung", kInflation},
    {"von entscheidender bedeutung", kInflation},
    {"von zentraler bedeutung", kInflation},
    {"von wesentlicher bedeutung", kInflation},
    {"trägt wesentlich dazu bei", kInflation},
    {"traegt wesentlich dazu bei", kInflation},
    {"entscheidend für", kInflation},
    {"entscheidend fuer", kInflation},
    {"grundlegend verändern", kInflation},
    {"grundlegend veraendern", kInflation},
    {"massgeblich beeinflusst", kInflation},
    {"maßgeblich beeinflusst", kInflation},
    {"nicht zu unterschätzen", kInflation},
    {"nicht zu unterschaetzen", kInflation},
    {"nimmt einen hohen stellenwert ein", kInflation},
    {"einen hohen stellenwert", kInflation},
    {"gewinnt zunehmend an bedeutung", kInflation},
    {"stellt einen wichtigen faktor dar", kInflation},
    {"ist von besonderer relevanz", kInflation},
    // summaries (22)
    {"zusammenfassend lässt sich sagen", kSummaries},
    {"zusammenfassend laesst sich sagen", kSummaries},
    {"zusammenfassend kann festgehalten werden", kSummaries},
    {"insgesamt zeigt sich", kSummaries},
    {"insgesamt lässt sich festhalten", kSummaries},
    {"insgesamt laesst sich festhalten", kSummaries},
    {"es ist wichtig zu beachten", kSummaries},
    {"es ist wichtig zu betonen", kSummaries},
    {"es ist erwähnenswert", kSummaries},
    {"es ist erwaehnenswert", kSummaries},
    {"abschliessend kann festgehalten werden", kSummaries},
    {"abschließend kann festgehalten werden", kSummaries},
    {"abschliessend lässt sich sagen", kSummaries},
    {"es lässt sich festhalten", kSummaries},
    {"es laesst sich festhalten", kSummaries},
    {"es bleibt festzuhalten", kSummaries},
    {"es sei darauf hingewiesen", kSummaries},
    {"es ist anzumerken", kSummaries},
    {"an dieser stelle sei erwähnt", kSummaries},
    {"an dieser stelle sei erwaehnt", kSummaries},
    {"wie bereits erwähnt", kSummaries},
    {"wie bereits erwaehnt", kSummaries},
    // vocabulary (28)
    {"wegweisend", kVocabulary},
    {"facettenreich", kVocabulary},
    {"vielschichtig", kVocabulary},
    {"zusammenspiel", kVocabulary},
    {"wechselspiel", kVocabulary},
    {"pulsierend", kVocabulary},
    {"massgeblich", kVocabulary},
    {"maßgeblich", kVocabulary},
    {"unterstreichen", kVocabulary},
    {"unterstreicht", kVocabulary},
    {"hervorheben", kVocabulary},
    {"hervorhebt", kVocabulary},
    {"hervorzuheben", kVocabulary},
    {"geflecht", kVocabulary},
    {"mosaik", kVocabulary},
    {"insbesondere", kVocabulary},
    {"diesbezüglich", kVocabulary},
    {"diesbezueglich", kVocabulary},
    {"fungiert als", kVocabulary},
    {"stellt dar", kVocabulary},
    {"dient als", kVocabulary},
    {"erweist sich als", kVocabulary},
    {"zeichnet sich aus durch", kVocabulary},
    {"ermöglicht es", kVocabulary},
    {"ermoeglicht es", kVocabulary},
    {"lässt sich feststellen", kVocabulary},
    {"laesst sich feststellen", kVocabulary},
    {"spielt eine rolle", kVocabulary},
};

// A function-local static, so the table is built from kPhrases on the first call only, with C++
// guaranteeing one-time initialisation. Scan and the fragment builder both call it and so receive
// the same table object.
const PhraseTable& Phrases() {
  static const PhraseTable kTable(kPhrases);
  return kTable;
}

// Caps how many phrase names each tier contributes to TextFragment; the grouping itself still sees
// every hit.
constexpr std::size_t kPhrasesPerTier = 2;

// Per tier, the first two different phrases found: "connectors: zudem,
// ferner; vocabulary: mosaik".
std::string BuildAIVocabFragment(const std::vector<PhraseHit>& hits) {
  std::string fragment;
  // Each element pairs a tier name with its phrases. Tiers appear in the order GroupPhrases yields
  // them, not in the order of the row table.
  for (const auto& [tier, phrases] : GroupPhrases(hits, Phrases())) {
    // The separator goes before every tier except the first, so there is no trailing "; ".
    if (!fragment.empty()) fragment += "; ";
    fragment.append(tier).append(": ").append(JoinFirst(phrases, kPhrasesPerTier));
  }
  return fragment;
}

}  // namespace

std::string_view AIVocabulary::ID() const { return kID; }

std::string_view AIVocabulary::Name() const { return "AI Vocabulary Detection"; }

std::string_view AIVocabulary::Description() const {
  return "Detects German AI-characteristic vocabulary and phrases (connectors, inflation, pseudo-summaries)";
}

// The Context is unused, and every path shown returns a value rather than an error status.
StatusOr<std::vector<scanner::Finding>> AIVocabulary::Scan(const Context&, const textutil::ScanText& text) const {
  const std::optional<PhraseDensity> m = MeasurePhrases(text, Phrases());
  // No measurement means no finding. The result is an empty list, which is a success, not a
  // failure.
  if (!m) return std::vector<scanner::Finding>{};
  // The order must match the three placeholders below, because the same vector is kept as
  // DescriptionArgs. The hit count is cast to int64 so it formats as %d. For example, 6 hits, 1500
  // words and density 4 render as "6 matches in ~1500 words (4.0 per 1000 words)".
  std::vector<format::Arg> args = {static_cast<std::int64_t>(m->hits.size()), m->words, m->density};
  // Formatting must happen before args is moved into DescriptionArgs further down; swapping the
  // two steps would format an emptied vector.
  std::string description =
      format::Sprintf("AI-characteristic vocabulary detected — %d matches in ~%d words (%.1f per 1000 words)", args);
  // PlacedFinding receives the text and the whole measurement, from which it places the single
  // finding.
  return std::vector<scanner::Finding>{PlacedFinding(text, *m,
                                                     {.ScannerID = kID,
                                                      .RuleID = kID,
                                                      .Description = std::move(description),
                                                      .TextFragment = BuildAIVocabFragment(m->hits),
                                                      .DescriptionArgs = std::move(args)})};
}

}  // namespace korvane::rules::german
