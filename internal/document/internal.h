#ifndef KORVANE_INTERNAL_DOCUMENT_INTERNAL_H_
#define KORVANE_INTERNAL_DOCUMENT_INTERNAL_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/document/document.h"
#include "internal/document/extract/extract.h"

// The pieces of document intake, open to its tests.
namespace korvane::document {

// The facility's one operation, replaceable in tests.
using Extractor =
    std::function<StatusOr<extract::ExtractionResult>(const Context&, const std::string&, const extract::Settings&)>;

// Load with the given facility.
StatusOr<Document> LoadWith(const Extractor& facility, const Context& ctx, const std::string& path,
                            const std::string& language, bool force_ocr);

// The settings for one extraction; `force_ocr` set only when true.
extract::Settings extractionSettings(const std::string& language, bool force_ocr);

// Whether the text holds U+0308 or U+00A8, the traces of decomposed umlauts.
bool HoldsDiaeresis(std::string_view text);

// The text with each diaeresis that belongs to a letter composed with it:
// U+0308 with the letter before it ("a" U+0308 is "ä"), a spacing "¨" with
// the vowel after it or else before it. How many of each were composed.
struct ComposedDiaereses {
  std::string text;
  std::int64_t combining = 0;
  std::int64_t spacing = 0;
};
ComposedDiaereses ComposeDiaereses(std::string_view text);

// Whether a composed text still shows decomposed umlauts: a diaeresis that
// touches a letter without forming a character with it (a combining one
// that follows no letter, a spacing one beside a letter). One that stands
// apart is a symbol of the text.
bool textLayerIsBroken(std::string_view text);

// The text with a marker line before every page start that could be found;
// the text itself, not a copy, when there is none.
std::string injectPageMarkers(std::string text, const std::vector<extract::Page>& pages);

// Byte offset in `text` where the page begins, searching from `search_start`;
// -1 when it cannot be found.
std::int64_t findPageBoundary(std::string_view text, std::string_view page_text, std::int64_t search_start);

// The first non-blank of the page's first four lines, or else its trimmed
// rest; "" when all are blank.
std::string firstNonEmptyLine(std::string_view page_text);

// Position of `line` written as a heading ("# line", full stops escaped or
// not), at the heading's first "#"; -1 when absent.
std::int64_t matchWithHeadingPrefix(std::string_view text, std::string_view line);

// Position of the first four-word phrase of at least 15 bytes from the
// start of the page (at most 21 tried) that occurs in `text`; -1 if none.
std::int64_t matchByPhrase(std::string_view text, std::string_view page_text);

}  // namespace korvane::document

#endif  // KORVANE_INTERNAL_DOCUMENT_INTERNAL_H_
