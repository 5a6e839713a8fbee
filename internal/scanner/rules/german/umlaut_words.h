#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_UMLAUT_WORDS_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_UMLAUT_WORDS_H_

#include <string_view>
#include <unordered_set>

namespace korvane::rules::german {

// German words as an ASCII writer spells them (lower case, each umlaut as
// its digraph, ß as "ss"), one set per digraph; a word with several
// umlauts is in each set concerned. Built on first use, read-only after.
using WordSet = std::unordered_set<std::string_view>;

const WordSet& AeWords();
const WordSet& OeWords();
const WordSet& UeWords();

// Whether the word, lower-cased, or one of its endings of at least three
// bytes that starts at byte 3 or later, is in the set; so compounds such as
// "Verkehrsaenderung" are known through their last part.
bool IsUmlautWord(std::string_view word, const WordSet& words);

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_UMLAUT_WORDS_H_
