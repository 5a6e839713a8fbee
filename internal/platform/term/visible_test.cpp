#include "internal/platform/term/visible.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "internal/platform/unicode/unicode.h"

namespace korvane::term {
namespace {

// name only labels failures; in is the raw input and out the exact text Visible must return.
struct Case {
  std::string name;
  std::string in;
  std::string out;
};

// Each case shown as it says, as valid UTF-8.
void ExpectShown(std::span<const Case> cases) {
  for (const Case& c : cases) {
    const std::string shown = Visible(c.in);
    EXPECT_EQ(shown, c.out) << c.name;
    // Checked apart from equality, so a case whose expected text was itself invalid UTF-8 would
    // still fail.
    EXPECT_TRUE(unicode::ValidUTF8(shown)) << c.name;
  }
}

TEST(VisibleTest, ShowsControlsAndBadBytesAndKeepsEverythingElse) {
  // Bad bytes are escaped one at a time: the cut-short, overlong and surrogate cases give one \x
  // escape per byte, as DecodeRune reports each bad byte with size 1, while a real U+FFFD in the
  // input stays as it is.
  const Case cases[] = {
      {"plain text", "Die Schüler schreiben — gut.", "Die Schüler schreiben — gut."},
      {"empty", "", ""},
      {"erase line and cursor up", "a\x1b[2K\x1b[1Ab", "a\\x1b[2K\\x1b[1Ab"},
      {"window title (OSC ended by BEL)", "\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
      {"NUL, CR, LF, tab, form feed", std::string("\0\r\n\t\f", 5), "\\x00\\x0d\\x0a\\x09\\x0c"},
      {"DEL", "a\x7f", "a\\x7f"},
      {"C1 CSI and NEL",
       "\xc2\x9b"
       "2K\xc2\x85",
       "\\u009b2K\\u0085"},
      {"first and last C1", "\xc2\x80\xc2\x9f", "\\u0080\\u009f"},
      {"no-break space is no control", "a\xc2\xa0z", "a\xc2\xa0z"},
      {"backslashes stay", "C:\\x1b\\", "C:\\x1b\\"},
      {"invalid byte",
       "a\xff"
       "b",
       "a\\xffb"},
      {"character cut short", "abc\xc3", "abc\\xc3"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"replacement character itself", "\xef\xbf\xbd", "\xef\xbf\xbd"},
      {"emoji", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  ExpectShown(cases);
}

// "Trojan Source": text that a terminal would show in another order, or
// with characters that take no room.
TEST(VisibleTest, ShowsInvisibleAndDirectionChangingCharacters) {
  // Zero-width and direction-changing characters are escaped, but the soft hyphen and U+0600 stay
  // because terminals draw them, and U+2028 stays as white space.
  const Case cases[] = {
      {"right-to-left override", "if (a\u202e) {", "if (a\\u202e) {"},
      {"embeddings and pop", "\u202a\u202b\u202c\u202d", "\\u202a\\u202b\\u202c\\u202d"},
      {"isolates", "\u2066x\u2067y\u2068z\u2069", "\\u2066x\\u2067y\\u2068z\\u2069"},
      {"marks", "\u200e\u200f\u061c", "\\u200e\\u200f\\u061c"},
      {"zero-width space, non-joiner, joiner", "a\u200bb\u200cc\u200dd", "a\\u200bb\\u200cc\\u200dd"},
      {"word joiner and invisible operators", "\u2060\u2061\u2062\u2063\u2064", "\\u2060\\u2061\\u2062\\u2063\\u2064"},
      {"byte order mark", "\ufeffText", "\\ufeffText"},
      {"Mongolian vowel separator", "a\u180eb", "a\\u180eb"},
      {"deprecated format characters", "\u206a\u206f", "\\u206a\\u206f"},
      {"interlinear annotation", "\ufff9a\ufffab\ufffb", "\\ufff9a\\ufffab\\ufffb"},
      {"tags beyond U+FFFF", "\U000e0001\U000e0041\U000e007f", "\\U000e0001\\U000e0041\\U000e007f"},
      {"soft hyphen is drawn", "Sil\u00adbe", "Sil\u00adbe"},
      {"number sign is drawn",
       "\u0600"
       "12",
       "\u0600"
       "12"},
      {"letters of right-to-left scripts stay", "\u05e9\u05dc\u05d5\u05dd", "\u05e9\u05dc\u05d5\u05dd"},
      {"line separator is white space, not a format character", "a\u2028b", "a\u2028b"},
  };
  ExpectShown(cases);
}

TEST(VisibleTest, NoByteOfTheResultIsAControl) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  for (char32_t r = 0x80; r <= 0x9f; ++r) unicode::AppendRune(every_byte, r);
  const std::string shown = Visible(every_byte);
  EXPECT_TRUE(unicode::ValidUTF8(shown));
  for (std::size_t i = 0; i < shown.size();) {
    const unicode::Decoded d = unicode::DecodeRune(shown, i);
    // C0 controls, DEL and C1 controls; the escapes themselves are plain printable ASCII, so any
    // hit means a raw control got through.
    EXPECT_FALSE(d.rune < 0x20 || (d.rune >= 0x7f && d.rune <= 0x9f))
        << "U+" << std::hex << static_cast<std::uint32_t>(d.rune) << " at " << i;
    // The result is valid, so each size is at least 1 and the walk always ends.
    i += static_cast<std::size_t>(d.size);
  }
}

}  // namespace
}  // namespace korvane::term
