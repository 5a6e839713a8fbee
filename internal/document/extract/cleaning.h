#ifndef KORVANE_INTERNAL_DOCUMENT_EXTRACT_CLEANING_H_
#define KORVANE_INTERNAL_DOCUMENT_EXTRACT_CLEANING_H_

#include <string>

// The cleaning of the text that a reader made from what a page shows (a
// PDF's text layer, OCR, a converted document), in place.
namespace korvane::extract {

// The Latin ligatures U+FB00 to U+FB06 ("ﬁ"), which a font's text layer or
// OCR gives for the one glyph that joins some letters, as those letters
// ("fi"): the page prints the letters, and word lists know only them.
void SpellOutLigatures(std::string& text);

// The post-processing of the text that a reader made: blanks and tabs at
// line ends dropped, runs of blank lines cut to one.
void Tidy(std::string& text);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_EXTRACT_CLEANING_H_
