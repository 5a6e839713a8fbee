#ifndef KORVANE_INTERNAL_PLATFORM_TERM_WIDTH_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_WIDTH_H_

#include <string>
#include <string_view>

namespace korvane::term {

// The text without its SGR and other CSI escape sequences.
std::string StripEscapes(std::string_view text);

// Terminal columns the text takes: escape sequences take none, combining
// marks and control characters none, wide characters (CJK, most emoji) two,
// everything else one.
int DisplayWidth(std::string_view text);

// The longest start of a plain text (no escape sequences) that fits into
// `columns`, with whole characters only.
std::string FitWidth(std::string_view text, int columns);

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_WIDTH_H_
