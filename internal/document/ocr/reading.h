#ifndef KORVANE_INTERNAL_DOCUMENT_OCR_READING_H_
#define KORVANE_INTERNAL_DOCUMENT_OCR_READING_H_

#include <cstdint>
#include <string>
#include <vector>

// What OCR makes of a page: the words that Tesseract read with confidence,
// in their lines and paragraphs. Speckle that Tesseract takes for a dash or
// a quotation mark, and lines it reads from noise, come with a low word
// confidence; they must not reach the rules.
namespace korvane::extract {

// One word as Tesseract read it, in reading order.
struct OcrWord {
  std::string text;
  float confidence = 0;                          // Tesseract's, 0 to 100
  bool starts_line = false;                      // the first word of a line
  bool starts_paragraph = false;                 // the first word of a paragraph or block
  int left = 0, top = 0, right = 0, bottom = 0;  // its box in the page image
};

// Whether Tesseract read the word with confidence enough to keep it.
bool ReadWithConfidence(const OcrWord& word);

struct PageReading {
  std::string text = "";                  // lines end in "\n", a blank line between paragraphs
  std::int64_t characters = 0;            // of every word read
  std::int64_t confident_characters = 0;  // of the words kept in `text`
  // The share of the page's area that is ink outside the words read with
  // confidence: text that OCR could not read (or a picture).
  double unread_ink = 0;
  // OCR could read only a small part of the page (see StillPoor).
  bool poorly_read = false;
};

// The page's text: its confident words, joined by blanks within a line.
// A line whose words are all dropped is dropped with them, and no line
// starts with a Markdown heading mark: print shows no Markdown.
PageReading ReadPage(const std::vector<OcrWord>& words);

// Whether OCR could read only a small part of the page: too much of its
// ink lies outside the words read with confidence, or too few of the
// characters it read were read with confidence.
bool PoorlyRead(const PageReading& reading);

// The better of two readings of a page: the one with more confident
// characters.
PageReading& Better(PageReading& a, PageReading& b);

// Whether a page that the first reading read poorly stays poorly read with
// the better of two readings: still too much unread ink, or too few
// characters to be the page's text (the adaptive thresholding that the
// second reading uses sees no ink where the first saw only shadow).
bool StillPoor(const PageReading& better);

}  // namespace korvane::extract

#endif  // KORVANE_INTERNAL_DOCUMENT_OCR_READING_H_
