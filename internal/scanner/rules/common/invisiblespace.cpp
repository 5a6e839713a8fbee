/*
 * Reports each occurrence, outside code, of a fixed set of invisible or typographic space
 * characters as a high-confidence finding. The table gives each character its own rule id and
 * description, while all entries share one scanner id; the shared outside-code rune scanner does
 * the matching. Every listed character takes 3 bytes in UTF-8, so each finding is 3 bytes long.
 */
#include "internal/scanner/rules/common/invisiblespace.h"

#include "internal/scanner/rules/common/character_scan.h"

namespace korvane::rules::common {
namespace {

// Every table entry carries this id, and ID() returns it; the third field of each entry differs
// per character and is the id the tests see on each hit.
constexpr std::string_view kID = "invisible-space";
// All entries use this one confidence, so a single character is enough for a high finding.
constexpr auto kHigh = scanner::Confidence::kHigh;

// Twenty-five entries: every code point from U+2000 to U+200B (the quads, sized spaces, hair space
// and zero-width space), plus U+202F, U+205F, U+2028, U+2029, U+2060 to U+2064, U+1680, U+180E,
// U+3000 and U+FEFF. The byte order mark has no exemption at the start of a text, so a leading one
// is reported too.
constexpr textutil::RuneRule kTable[] = {
    {U'\u200B', kID, "zero-width-space",
     "Zero-width space (U+200B) found — invisible character never produced by normal typing, indicates "
     "AI-generated or machine-processed text",
     kHigh},
    {U'\u200A', kID, "hair-space",
     "Hair space (U+200A) found — extremely thin space character never produced by normal typing", kHigh},
    {U'\u2009', kID, "thin-space",
     "Thin space (U+2009) found — typographic space character never produced by normal typing", kHigh},
    {U'\u202F', kID, "narrow-no-break-space",
     "Narrow no-break space (U+202F) found — typographic space character never produced by normal typing", kHigh},
    {U'\uFEFF', kID, "bom",
     "Byte order mark / zero-width no-break space (U+FEFF) found — invisible character that should not "
     "appear in body text",
     kHigh},
    {U'\u1680', kID, "ogham-space-mark",
     "Ogham space mark (U+1680) found — archaic space character never produced by normal typing", kHigh},
    {U'\u2000', kID, "en-quad", "En quad (U+2000) found — typographic space never produced by normal typing", kHigh},
    {U'\u2001', kID, "em-quad", "Em quad (U+2001) found — typographic space never produced by normal typing", kHigh},
    {U'\u2002', kID, "en-space", "En space (U+2002) found — typographic space never produced by normal typing", kHigh},
    {U'\u2003', kID, "em-space", "Em space (U+2003) found — typographic space never produced by normal typing", kHigh},
    {U'\u2004', kID, "three-per-em-space",
     "Three-per-em space (U+2004) found — typographic space never produced by normal typing", kHigh},
    {U'\u2005', kID, "four-per-em-space",
     "Four-per-em space (U+2005) found — typographic space never produced by normal typing", kHigh},
    {U'\u2006', kID, "six-per-em-space",
     "Six-per-em space (U+2006) found — typographic space never produced by normal typing", kHigh},
    {U'\u2007', kID, "figure-space", "Figure space (U+2007) found — typographic space never produced by normal typing",
     kHigh},
    {U'\u2008', kID, "punctuation-space",
     "Punctuation space (U+2008) found — typographic space never produced by normal typing", kHigh},
    {U'\u205F', kID, "medium-mathematical-space",
     "Medium mathematical space (U+205F) found — typographic space never produced by normal typing", kHigh},
    {U'\u3000', kID, "ideographic-space",
     "Ideographic space (U+3000) found — CJK fullwidth space, out of place in German/Swiss text", kHigh},
    {U'\u2028', kID, "line-separator",
     "Line separator (U+2028) found — invisible control-like character never produced by normal typing", kHigh},
    {U'\u2029', kID, "paragraph-separator",
     "Paragraph separator (U+2029) found — invisible control-like character never produced by normal typing", kHigh},
    {U'\u180E', kID, "mongolian-vowel-separator",
     "Mongolian vowel separator (U+180E) found — invisible character never produced by normal typing", kHigh},
    {U'\u2060', kID, "word-joiner", "Word joiner (U+2060) found — invisible character never produced by normal typing",
     kHigh},
    {U'\u2061', kID, "function-application",
     "Function application (U+2061) found — invisible mathematical character never produced by normal typing", kHigh},
    {U'\u2062', kID, "invisible-times",
     "Invisible times (U+2062) found — invisible mathematical character never produced by normal typing", kHigh},
    {U'\u2063', kID, "invisible-separator",
     "Invisible separator (U+2063) found — invisible mathematical character never produced by normal typing", kHigh},
    {U'\u2064', kID, "invisible-plus",
     "Invisible plus (U+2064) found — invisible mathematical character never produced by normal typing", kHigh},
};

}  // namespace

// Returns the same constant that every table entry carries, so the rule and its findings share one
// id.
std::string_view InvisibleSpace::ID() const { return kID; }
std::string_view InvisibleSpace::Name() const { return "Invisible Space Detection"; }
std::string_view InvisibleSpace::Description() const {
  return "Detects invisible/exotic space characters (zero-width, hair, thin) never produced by normal typing";
}
std::vector<std::string> InvisibleSpace::Languages() const { return {}; }

// The context is not consulted; the shared scanner does the matching and skips code.
StatusOr<std::vector<scanner::Finding>> InvisibleSpace::Scan(const Context&, const textutil::ScanText& text) const {
  return ScanRunesOutsideCode(text, kTable);
}

}  // namespace korvane::rules::common
