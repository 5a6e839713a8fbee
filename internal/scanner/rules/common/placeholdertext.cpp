/*
 * Reports unfilled template placeholders through six regex rows run by one shared PatternTable.
 * The rows cover bracketed instructions, URL stubs, dates with XX, HTML comments, angle-bracket
 * placeholders and bracketed ellipses. Every match becomes a high-confidence finding whose
 * DescriptionKey is its row's rule id. No row sets SkipInCode, so the code spans are never built.
 * The date row has no case-insensitive flag, so "2025-xx-xx" does not match.
 */
#include "internal/scanner/rules/common/placeholdertext.h"

#include "internal/scanner/rules/common/pattern_table.h"

namespace korvane::rules::common {
namespace {

// Serves both as the scanner's ID and as the ScannerID of every finding.
constexpr scanner::StaticText kID = "placeholder-text";

// Placeholders are reported wherever they stand, bold and code included.
const PatternRow kPlaceholders[] = {
    {R"((?i)\[(?:(?:describe|insert|add|enter|fill|paste|replace|specify|provide|include|write|complete|update)\s[^\]]{2,80}|(?:hier|bitte|quelle|name|titel|datum|autor|thema|text|beispiel|beschreibung)\s[^\]]{1,80}|[^\]]{0,40}(?:einfügen|einfuegen|einsetzen|ergänzen|ergaenzen|angeben|ausfüllen|ausfuellen|ersetzen)|your\s[^\]]{1,40}|(?:TODO|FIXME|XXX|HACK|PLACEHOLDER)(?:\s[^\]]{0,60})?)\])",
     "bracketed-placeholder", "Bracketed placeholder instruction found (e.g., [Describe the...], [Quelle einfügen])"},
    {R"((?i)(?:INSERT_SOURCE_URL|PASTE_(?:URL|YOUTUBE|VIDEO|LINK)_HERE|SOURCE_URL_HERE|LINK_HERE|URL_HERE))",
     "url-placeholder", "URL placeholder stub found (e.g., INSERT_SOURCE_URL)"},
    {R"((?:\d{4}-XX-XX|XX\.\d{2}\.\d{4}|XX\.XX\.\d{4}|\d{2}\.XX\.\d{4}))", "date-placeholder",
     "Date placeholder with XX found (e.g., 2025-XX-XX)"},
    {R"((?i)<!--\s*(?:add|insert|todo|fixme|replace|fill|placeholder|hier|bitte|quelle)[^>]{0,80}-->)",
     "html-comment-placeholder", "HTML comment placeholder found (e.g., <!-- Add if available -->)"},
    {R"((?i)<(?:(?:your|ihr|dein)\s[^>]{1,40}|[^>]{0,30}(?:here|hier|einfügen|einfuegen))>)",
     "angle-bracket-placeholder", "Angle-bracket placeholder found (e.g., <your name here>)"},
    {R"((?i)\[\.{3}\s*(?:insert|add|describe|hier|text|quelle)[^\]]{0,60}\])", "ellipsis-placeholder",
     "Ellipsis placeholder found (e.g., [...insert text here])"},
};

// Built once on first call and kept for the program's lifetime, which satisfies PatternTable's
// need for the rows to outlive it.
const PatternTable& Placeholders() {
  static const PatternTable table(kPlaceholders);
  return table;
}

}  // namespace

std::string_view PlaceholderText::ID() const { return kID; }
std::string_view PlaceholderText::Name() const { return "Placeholder Text Detection"; }
std::string_view PlaceholderText::Description() const {
  return "Detects unfilled AI template placeholders and stub text";
}
std::vector<std::string> PlaceholderText::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> PlaceholderText::Scan(const Context&, const textutil::ScanText& text) const {
  // Findings come row by row. A later row's match that stands earlier in the text is still listed
  // after an earlier row's match.
  return Placeholders().Scan(kID, text);
}

// Builds the shared table and its pattern set ahead of the first scan.
void PlaceholderText::CompilePatterns() const { Placeholders(); }

}  // namespace korvane::rules::common
