#ifndef KORVANE_INTERNAL_PLATFORM_TERM_VISIBLE_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_VISIBLE_H_

#include <string>
#include <string_view>

namespace korvane::term {

// Text from outside (a document, a file name, an option value, a release
// manifest) made safe to print: every C0 control and DEL becomes "\x" and
// two lower-case hexadecimal digits ("\x1b"), every C1 control (U+0080 to
// U+009F) "\u" and four ("\u009b"), and every byte that is not valid UTF-8
// "\x" and its two digits. All else stays, backslashes included, so the
// result is valid UTF-8 that cannot move the cursor or change the terminal.
// Callers that fold white space into blanks do so before.
std::string Visible(std::string_view text);

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_VISIBLE_H_
