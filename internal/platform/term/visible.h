#ifndef KORVANE_INTERNAL_PLATFORM_TERM_VISIBLE_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_VISIBLE_H_

#include <string>
#include <string_view>

namespace korvane::term {

// Text from outside (a document, a file name, an option value, a release
// manifest) made safe to print: every C0 control and DEL becomes "\x" and
// two lower-case hexadecimal digits ("\x1b"), every C1 control (U+0080 to
// U+009F) "\u" and four ("\u009b"), and every byte that is not valid UTF-8
// "\x" and its two digits. So does every format character (Unicode's Cf)
// that shows nothing of its own: those that change the direction of the
// text around them (U+202A to U+202E, U+2066 to U+2069, U+200E, U+200F,
// U+061C), the zero-width ones (U+200B to U+200D, U+2060 to U+2064,
// U+FEFF, U+180E) and the other invisible ones (U+206A to U+206F, U+FFF9
// to U+FFFB, the tags U+E0001 and U+E0020 to U+E007F, ...), beyond U+FFFF
// as "\U" and eight digits ("\U000e0041"). The format characters that
// terminals draw are kept: the soft hyphen (U+00AD) and the signs that
// stand before numbers (U+0600 to U+0605, ...). All else stays,
// backslashes included, so the result is valid UTF-8 that cannot move the
// cursor, change the terminal or reorder what it shows.
// Callers that fold white space into blanks do so before.
std::string Visible(std::string_view text);

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_VISIBLE_H_
