/*
 * Reports promotional German vocabulary as a single finding per scan. Scan measures hits from the
 * shared phrase table with MeasurePhrases. With no measurement it reports nothing; otherwise it
 * puts the hit count and density into the description and builds a fragment that groups the hit
 * words by category through PlBuildFragment. Scan and PlBuildFragment both read the same table
 * from Words(), so the fragment's categories are those of kWords.
 */
#include "internal/scanner/rules/german/promotionallanguage.h"

#include <string>

#include "internal/platform/format/format.h"
#include "internal/scanner/rules/german/phrasedensity.h"

namespace korvane::rules::german {
namespace {

// Serves as the finding's ScannerID and RuleID, and as the scanner's ID().
constexpr std::string_view kID = "promotional-language";

// Words by category; the category text is shown as it stands.
constexpr PhraseRow kWords[] = {
    // superlative (19)
    {"bahnbrechend", "superlative"},
    {"revolutionär", "superlative"},
    {"revolutionaer", "superlative"},
    {"herausragend", "superlative"},
    {"beeindruckend", "superlative"},
    {"bemerkenswert", "superlative"},
    {"aussergewöhnlich", "superlative"},
    {"aussergewoehnlich", "superlative"},
    {"außergewöhnlich", "superlative"},
    {"außergewoehnlich", "superlative"},
    {"einzigartig", "superlative"},
    {"beispiellos", "superlative"},
    {"unvergleichlich", "superlative"},
    {"unübertroffen", "superlative"},
    {"unuebertroffen", "superlative"},
    {"erstklassig", "superlative"},
    {"überragend", "superlative"},
    {"ueberragend", "superlative"},
    {"brillant", "superlative"},
    // promotional (14)
    {"besticht durch", "promotional"},
    {"brilliert", "promotional"},
    {"begeistert", "promotional"},
    {"fasziniert", "promotional"},
    {"glänzt", "promotional"},
    {"glaenzt", "promotional"},
    {"überzeugt auf ganzer linie", "promotional"},
    {"ueberzeugt auf ganzer linie", "promotional"},
    {"setzt neue massstäbe", "promotional"},
    {"setzt neue massstaebe", "promotional"},
    {"setzt neue maßstäbe", "promotional"},
    {"eröffnet neue möglichkeiten", "promotional"},
    {"eroeffnet neue moeglichkeiten", "promotional"},
    {"bietet enormes potenzial", "promotional"},
    // advertising (10)
    {"vielversprechend", "advertising"},
    {"zukunftsweisend", "advertising"},
    {"richtungsweisend", "advertising"},
    {"innovativ", "advertising"},
    {"dynamisch", "advertising"},
    {"nachhaltig beeindruckend", "advertising"},
    {"höchst effektiv", "advertising"},
    {"hoechst effektiv", "advertising"},
    {"äusserst vielversprechend", "advertising"},
    {"aeusserst vielversprechend", "advertising"},
    // grandiose (6)
    {"meilenstein", "grandiose"},
    {"durchbruch", "grandiose"},
    {"quantensprung", "grandiose"},
    {"paradigmenwechsel", "grandiose"},
    {"gamechanger", "grandiose"},
    {"game-changer", "grandiose"},
};

// A function-local static, so the table is built from kWords once, on the first call, and every
// later scan shares it.
const PhraseTable& Words() {
  static const PhraseTable kTable(kWords);
  return kTable;
}

// Caps how many words each category shows in the fragment; the rest are only counted.
constexpr std::size_t kWordsPerCategory = 3;

// Per category (in table order, so that the output is repeatable), the first
// three different words found and how many more there were:
// "superlative: bahnbrechend, einzigartig, brillant (+2 more)".
std::string PlBuildFragment(const std::vector<PhraseHit>& hits) {
  std::string fragment;
  for (const auto& [category, words] : GroupPhrases(hits, Words())) {
    std::string shown = JoinFirst(words, kWordsPerCategory);
    // With five different words in a category, JoinFirst shows three and this adds " (+2 more)",
    // since 5 - 3 = 2; with three or fewer nothing is added.
    if (words.size() > kWordsPerCategory) {
      shown += " (+" + std::to_string(words.size() - kWordsPerCategory) + " more)";
    }
    // The separator goes only before a category that follows another, so the fragment never starts
    // or ends with "; ".
    if (!fragment.empty()) fragment += "; ";
    fragment.append(category).append(": ").append(shown);
  }
  return fragment;
}

}  // namespace

std::string_view PromotionalLanguage::ID() const { return kID; }

std::string_view PromotionalLanguage::Name() const { return "Promotional Language Detection"; }

std::string_view PromotionalLanguage::Description() const {
  return "Detects advertisement-like vocabulary — AI models produce text that reads like marketing copy";
}

StatusOr<std::vector<scanner::Finding>> PromotionalLanguage::Scan(const Context&,
                                                                  const textutil::ScanText& text) const {
  const std::optional<PhraseDensity> m = MeasurePhrases(text, Words());
  // No measurement means no finding at all rather than an empty one, so an ordinary text yields an
  // empty list.
  if (!m) return std::vector<scanner::Finding>{};
  // The argument order matches the %d and %.1f of the format below, and the hit count is given as
  // std::int64_t.
  std::vector<format::Arg> args = {static_cast<std::int64_t>(m->hits.size()), m->density};
  std::string description = format::Sprintf(
      "%d promotional/advertising terms found (%.1f per 1000 words) — academic text should not read like marketing "
      "copy",
      args);
  // args is moved into DescriptionArgs only after Sprintf has read it, so the finding keeps
  // exactly the values its description was made from.
  return std::vector<scanner::Finding>{PlacedFinding(text, *m,
                                                     {.ScannerID = kID,
                                                      .RuleID = kID,
                                                      .Description = std::move(description),
                                                      .TextFragment = PlBuildFragment(m->hits),
                                                      .DescriptionArgs = std::move(args)})};
}

}  // namespace korvane::rules::german
