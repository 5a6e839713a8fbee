/*
 * Implements the swiss-german scanner. It reports each lower-case Eszett with high confidence,
 * skipping those that look like OCR garble, and each German low or high double quotation mark with
 * low confidence and no skip test. Scan returns all Eszett findings first, then the quote
 * findings, opening marks before closing marks. Each group is built by textutil::ScanRunes from a
 * one-element RuneRule array.
 */
#include "internal/scanner/rules/swissgerman/swiss_german.h"

#include <memory>

#include "internal/scanner/textutil/scan.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::swissgerman {
namespace {

constexpr std::string_view kID = "swiss-german";
// Passed to IsGarbledContext as the reach around an Eszett within which signs of garble count.
constexpr std::int64_t kGarbleRadius = 100;

constexpr textutil::RuneRule kEszett[] = {
    {U'ß', kID, "eszett",
     "Eszett (ß) found — Swiss Standard German always uses \"ss\" instead. AI models trained primarily on German "
     "(Germany) text frequently produce ß.",
     scanner::Confidence::kHigh},
};

// A quotation mark and the guillemet that Swiss Standard German uses.
struct QuoteRule {
  char32_t Rune;
  std::string_view Name;
  std::string_view Replacement;
};

constexpr QuoteRule kQuoteRules[] = {
    {U'\u201E', "opening German quotation mark „", "«"},
    {U'\u201C', "closing German quotation mark “", "»"},
};

// OCR garble (a dotless or dotted i nearby, digits in the word) produces
// stray ß, so such hits are passed over.
bool NotGarbled(std::string_view text, std::int64_t offset, char32_t) {
  return !textutil::IsGarbledOCR(textutil::ExtractWord(text, offset)) &&
         !textutil::IsGarbledContext(text, offset, kGarbleRadius);
}

std::vector<scanner::Finding> ScanEszett(const textutil::ScanText& text) {
  return textutil::ScanRunes(text, kEszett, NotGarbled);
}

// Every occurrence, with no skip test; opening marks first.
std::vector<scanner::Finding> ScanGermanQuotes(const textutil::ScanText& text) {
  std::vector<scanner::Finding> out;
  for (const QuoteRule& q : kQuoteRules) {
    const std::string description = std::string(q.Name) + " found — Swiss Standard German uses guillemets (" +
                                    std::string(q.Replacement) + ") instead";
    // The rule is rebuilt for each mark because its description names that mark.
    const textutil::RuneRule rule[] = {{q.Rune, kID, "german-quotes", description, scanner::Confidence::kLow}};
    for (scanner::Finding& f : textutil::ScanRunes(text, rule)) {
      // DescriptionArgs carry the mark's name and replacement, the two values spliced into the
      // description above.
      f.DescriptionArgs = {std::string(q.Name), std::string(q.Replacement)};
      out.push_back(std::move(f));
    }
  }
  return out;
}

}  // namespace

std::string_view SwissGerman::ID() const { return kID; }

std::string_view SwissGerman::Name() const { return "Swiss German Patterns"; }

std::string_view SwissGerman::Description() const {
  return "Detects ß (Eszett) and German-style quotation marks — patterns uncommon in Swiss Standard German";
}

std::vector<std::string> SwissGerman::Languages() const { return {"deu"}; }

StatusOr<std::vector<scanner::Finding>> SwissGerman::Scan(const Context&, const textutil::ScanText& text) const {
  std::vector<scanner::Finding> out = ScanEszett(text);
  std::vector<scanner::Finding> quotes = ScanGermanQuotes(text);
  // Appended rather than merged by offset, so an Eszett late in the text still comes before an
  // earlier quotation mark.
  out.insert(out.end(), std::make_move_iterator(quotes.begin()), std::make_move_iterator(quotes.end()));
  return out;
}

scanner::ScannerPtr NewSwissGerman() { return std::make_shared<SwissGerman>(); }

}  // namespace korvane::rules::swissgerman
