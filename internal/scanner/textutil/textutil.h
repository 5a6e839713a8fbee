#ifndef KORVANE_INTERNAL_SCANNER_TEXTUTIL_TEXTUTIL_H_
#define KORVANE_INTERNAL_SCANNER_TEXTUTIL_TEXTUTIL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/scanner/scanner.h"

// Text machinery shared by the rules. Everything here is pure and safe to
// call from any number of scanner tasks. Offsets are bytes into UTF-8 text.
namespace korvane::textutil {

// A half-open byte range [Start, End).
struct Span {
  std::int64_t Start = 0;
  std::int64_t End = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// Spans sorted by Start that neither overlap nor touch.
class SpanSet {
 public:
  SpanSet() = default;
  explicit SpanSet(std::vector<Span> merged) : spans_(std::move(merged)) {}
  // Whether a span holds the offset (bisection).
  bool Contains(std::int64_t offset) const;
  const std::vector<Span>& spans() const { return spans_; }

 private:
  std::vector<Span> spans_;
};

// The code spans in which most rules ignore hits: fenced blocks, inline
// code, inline-link targets and bare http(s) URLs, merged.
SpanSet BuildCodeSpans(std::string_view text);
// The same, given the text's fenced blocks (BuildFencedBlocks of it).
SpanSet BuildCodeSpans(std::string_view text, const SpanSet& fenced);

// The fenced code blocks alone, from the opening fence line to just after
// the closing one (or the end of the text when none closes the block).
SpanSet BuildFencedBlocks(std::string_view text);

// A text with its "**" markers removed and where they stood.
struct BoldStripped {
  std::string Text;
  std::vector<std::int64_t> Markers;  // offsets in the unstripped text
  // Maps an offset in Text back to the unstripped text; a position where a
  // marker was removed maps to just after that marker.
  std::int64_t OriginalOffset(std::int64_t offset) const;
};

BoldStripped StripBold(std::string_view text);

// The word around `offset`: characters that are neither white space nor
// punctuation/symbols (hyphen and apostrophe belong to words).
std::string ExtractWord(std::string_view text, std::int64_t offset);

// Unicode punctuation or symbol, except '-' and '\''.
bool IsPunctuation(char32_t r);

// A word that OCR probably garbled: it holds a dotted capital or dotless
// small i, or both letters and decimal digits.
bool IsGarbledOCR(std::string_view word);

// Whether the raw bytes within `radius` of `offset` hold an encoded "ı" or
// "İ" in full.
bool IsGarbledContext(std::string_view text, std::int64_t offset, std::int64_t radius);

// Maximal runs of characters that are neither white space nor punctuation
// (category P); symbols and invalid bytes count as word characters.
std::int64_t CountWords(std::string_view text);

// Whether the text holds a letter or a decimal digit outside its page
// markers: false for an empty text and for one of markers, white space,
// punctuation and symbols only, which is what a blank page or a scan that
// OCR cannot read gives.
bool HasReadableText(std::string_view text);

// Indexes of the spans that no earlier-kept span holds wholly, ordered by
// Start ascending, then length descending (ties keep input order).
std::vector<std::size_t> FilterContainedSpans(const std::vector<Span>& spans);

// The part of `text` from offset-w to offset+w, clamped and widened to
// whole UTF-8 characters: a finding's context.
std::string_view ContextWindow(std::string_view text, std::int64_t offset, std::int64_t half_width);
// ContextWindow as a string of its own.
std::string ExtractContext(std::string_view text, std::int64_t offset, std::int64_t half_width);

// High from `high`, medium from `medium`, low below.
scanner::Confidence CountConfidence(std::int64_t score, std::int64_t medium, std::int64_t high);

}  // namespace korvane::textutil

#endif  // KORVANE_INTERNAL_SCANNER_TEXTUTIL_TEXTUTIL_H_
