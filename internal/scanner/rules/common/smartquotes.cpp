/*
 * Flags two English-style quotation marks outside code, the right double quote and the left single
 * quote, each with its own ID, description and confidence. A table row pairs a character with
 * these values. Scan hands the text and the table to ScanRunesOutsideCode.
 */
#include "internal/scanner/rules/common/smartquotes.h"

#include "internal/scanner/rules/common/character_scan.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;

// The German closing quote U+201C and the apostrophe-like U+2019 are
// ordinary in German typography and stay out of the table.
constexpr textutil::RuneRule kTable[] = {
    {U'\u201D', "smart-quotes", "right-double-quote",
     "Right double quotation mark (”) found — never used in German or Swiss typography. AI models "
     "produce English-style smart quotes instead of „…“ or «…»",
     Confidence::kMedium},
    {U'\u2018', "smart-quotes", "left-single-quote",
     "Left single quotation mark (‘) found — rare in German text. AI models produce English-style "
     "single quotes instead of the straight apostrophe",
     Confidence::kLow},
};

}  // namespace

std::string_view SmartQuotes::ID() const { return "smart-quotes"; }
std::string_view SmartQuotes::Name() const { return "Smart Quote Detection"; }
std::string_view SmartQuotes::Description() const {
  return "Detects English-style smart quotes (”, ‘) uncommon in German text";
}
std::vector<std::string> SmartQuotes::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> SmartQuotes::Scan(const Context&, const textutil::ScanText& text) const {
  // Findings come grouped by table row in row order, not by position in the text, so a right
  // double quote is listed before an earlier left single quote.
  return ScanRunesOutsideCode(text, kTable);
}

}  // namespace korvane::rules::common
