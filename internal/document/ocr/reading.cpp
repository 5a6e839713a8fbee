#include "internal/document/ocr/reading.h"

#include <string_view>

#include "internal/platform/unicode/unicode.h"

namespace korvane::extract {
namespace {

// Words read with less confidence are left out (Tesseract's scale, 0 to
// 100). Measured on the scans of bench/scans.sh, words against the text
// they were made from: below 50, nine in ten words are wrong; above it,
// about half are right, and most of the text.
constexpr float kMinWordConfidence = 50;
// A word without a letter or digit (a dash, a quotation mark) is where
// speckle is taken for text, and where the rules look. Measured: every real
// dash came with 87 or more (90 or more on the clean, blurred and turned
// scans), the marks read from speckle with 75 or less but for a few "|".
constexpr float kMinMarkConfidence = 80;
// A page is poorly read when more of its area than this is ink outside the
// words read with confidence. Measured: at most 0.017 on every page that
// OCR read well (speckle's dots included), 0.32 to 0.45 where one threshold
// for the whole page lost the text of a badly lit photo.
constexpr double kMaxUnreadInk = 0.1;
// A page is also poorly read when fewer of the characters read than this
// share were read with confidence: the text was there, and OCR could not
// make it out (a dark, blurred photo, whose ink one threshold finds).
// Measured on bench/scans.sh's pages: 0.76 or more on every page that OCR
// read well (the speckled scans lowest, every other page 0.96 or more),
// 0.44 to 0.61 on the pages of the dark, blurred photo.
constexpr double kMinConfidentShare = 0.7;
// Pages that read fewer characters are judged by their ink alone: on a
// blank page or one of a few words, one speck read as a mark is a large
// share.
constexpr std::int64_t kMinCharactersForShare = 100;
// A second reading that holds fewer confident characters than this has not
// found the page's text. Measured: 256 or more on every page (a short one
// among them) that the second reading brought back.
constexpr std::int64_t kMinCharactersRead = 100;

bool OnlyHeadingMarks(std::string_view word) { return word.find_first_not_of('#') == std::string_view::npos; }

bool HasLetterOrDigit(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const unicode::Decoded d = unicode::DecodeRune(text, at);
    if (unicode::IsLetter(d.rune) || unicode::IsDigit(d.rune)) return true;
    at += d.size;
  }
  return false;
}

}  // namespace

bool ReadWithConfidence(const OcrWord& word) {
  return word.confidence >= (HasLetterOrDigit(word.text) ? kMinWordConfidence : kMinMarkConfidence);
}

PageReading ReadPage(const std::vector<OcrWord>& words) {
  PageReading reading;
  // Breaks are written before the next kept word, so that dropped words
  // leave no empty lines behind.
  bool line_open = false;  // the current line has a kept word
  bool new_line = false, new_paragraph = false;
  for (const OcrWord& word : words) {
    const auto length = static_cast<std::int64_t>(unicode::RuneCount(word.text));
    reading.characters += length;
    new_line |= word.starts_line || word.starts_paragraph;
    new_paragraph |= word.starts_paragraph;
    if (length == 0 || !ReadWithConfidence(word)) continue;
    if (new_line) line_open = false;
    if (!line_open && OnlyHeadingMarks(word.text)) continue;
    reading.confident_characters += length;
    if (line_open) {
      reading.text += ' ';
    } else if (!reading.text.empty()) {
      reading.text += new_paragraph ? "\n\n" : "\n";
    }
    reading.text += word.text;
    line_open = true;
    new_line = new_paragraph = false;
  }
  if (!reading.text.empty()) reading.text += '\n';
  return reading;
}

bool PoorlyRead(const PageReading& reading) {
  if (reading.unread_ink > kMaxUnreadInk) return true;
  return reading.characters >= kMinCharactersForShare &&
         static_cast<double>(reading.confident_characters) <
             kMinConfidentShare * static_cast<double>(reading.characters);
}

PageReading& Better(PageReading& a, PageReading& b) { return b.confident_characters > a.confident_characters ? b : a; }

bool StillPoor(const PageReading& better) {
  return PoorlyRead(better) || better.confident_characters < kMinCharactersRead;
}

}  // namespace korvane::extract
