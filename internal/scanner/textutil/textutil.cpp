/*
 * Text helpers for scanners. BuildCodeSpans collects byte spans that count as code in a fixed
 * order: fenced blocks, inline backtick code, link targets, then bare URLs. Each later kind
 * consults a SpanIndex of the spans before it, and Merge turns them into the sorted, disjoint set
 * that SpanSet::Contains searches. StripBold removes bold markers while recording where each
 * stood, so OriginalOffset can map stripped offsets back. The rest extract and count words, flag
 * OCR garble, drop contained spans, cut context windows on character boundaries and map counts to
 * confidence.
 */
#include "internal/scanner/textutil/textutil.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/page_markers.h"

namespace korvane::textutil {
namespace {

const regex::Pattern kUrl(R"(https?://[^\s)\]<>"']+)");
// Group 1 is the link text and group 2 the target; an optional quoted title may follow the target.
const regex::Pattern kLink(R"(\[([^\]]*)\]\(([^)\s]+)(?:\s+"[^"]*")?\))");

// Answers containment questions about spans that may overlap, in
// logarithmic time: spans sorted by start with the running maximum of ends.
class SpanIndex {
 public:
  // max_end_[i] is the largest End among the first i+1 spans by start; for {0,10}, {2,4}, {12,13}
  // it is 10, 10, 13.
  explicit SpanIndex(std::vector<Span> spans) : spans_(std::move(spans)) {
    std::ranges::sort(spans_, {}, &Span::Start);
    std::int64_t max_end = 0;
    for (const Span& sp : spans_) max_end_.push_back(max_end = std::max(max_end, sp.End));
  }
  // Some span holds the offset.
  bool HoldsPoint(std::int64_t offset) const { return HoldsRange(offset, offset + 1); }
  // Some single span holds [start, end) wholly.
  bool HoldsRange(std::int64_t start, std::int64_t end) const {
    // The spans before it start at or before start, and one of them holds the range exactly when
    // the largest of their ends reaches end. With the spans above, HoldsRange(3, 8) finds two such
    // spans with max end 10, and is true through {0,10}.
    auto it = std::ranges::upper_bound(spans_, start, {}, &Span::Start);
    if (it == spans_.begin()) return false;
    return max_end_[static_cast<std::size_t>(it - spans_.begin()) - 1] >= end;
  }

 private:
  std::vector<Span> spans_;
  std::vector<std::int64_t> max_end_;
};

// A line qualifies as a fence when, with leading blanks and tabs removed,
// it starts with at least three of the same fence character.
struct FenceOpen {
  char ch;
  // Length of the opening run; a closing run of the same character must be at least this long.
  std::size_t run;
};

std::string_view TrimLeftBlanks(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  return i == std::string_view::npos ? std::string_view() : line.substr(i);
}

std::size_t RunLength(std::string_view s, char ch) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ch) ++n;
  return n;
}

void AddFencedBlocks(std::string_view text, std::vector<Span>& spans) {
  std::optional<FenceOpen> open;
  std::int64_t open_start = 0;
  std::size_t pos = 0;
  // The bound lets a final line without a newline, or an empty text, be read once; the break below
  // ends the loop.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t line_end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view trimmed = TrimLeftBlanks(text.substr(pos, line_end - pos));
    if (!open) {
      // Text after the run, such as a language name, is allowed on an opening line.
      if (trimmed.size() >= 3 && (trimmed[0] == '`' || trimmed[0] == '~')) {
        std::size_t run = RunLength(trimmed, trimmed[0]);
        if (run >= 3) {
          open = FenceOpen{trimmed[0], run};
          open_start = static_cast<std::int64_t>(pos);
        }
      }
    } else {
      std::size_t run = RunLength(trimmed, open->ch);
      // A closing line holds only the fence character and blanks. For an opening run of four,
      // "```" does not close and "````` " does. The check run >= open->run keeps the substr within
      // the line.
      bool closes = run >= open->run && std::ranges::all_of(trimmed.substr(open->run), [&](char c) {
                      return c == open->ch || c == ' ' || c == '\t';
                    });
      if (closes) {
        std::int64_t end =
            nl == std::string_view::npos ? static_cast<std::int64_t>(text.size()) : static_cast<std::int64_t>(nl + 1);
        spans.push_back({open_start, end});
        open.reset();
      }
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  // A fence that is never closed runs to the end of the text.
  if (open) spans.push_back({open_start, static_cast<std::int64_t>(text.size())});
}

void AddInlineCode(std::string_view text, std::vector<Span>& spans) {
  const SpanIndex fenced(spans);  // backticks inside these start nothing
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '`' || fenced.HoldsPoint(static_cast<std::int64_t>(i))) {
      ++i;
      continue;
    }
    // A run of k backticks closes only at a run of exactly k on the same line; other runs are
    // stepped over whole. For "``a`b``" the single backtick at 3 is skipped and the span is [0,
    // 7).
    std::size_t k = RunLength(text.substr(i), '`');
    std::size_t j = i + k;
    std::optional<std::size_t> close;
    while (j < text.size() && text[j] != '\n') {
      if (text[j] != '`') {
        ++j;
        continue;
      }
      std::size_t run = RunLength(text.substr(j), '`');
      if (run == k) {
        close = j;
        break;
      }
      j += run;
    }
    if (close) {
      spans.push_back({static_cast<std::int64_t>(i), static_cast<std::int64_t>(*close + k)});
      i = *close + k;
    } else {
      // An unclosed run is skipped whole, so its own backticks open nothing.
      i += k;
    }
  }
}

void AddLinkTargets(std::string_view text, std::vector<Span>& spans) {
  const SpanIndex before(spans);
  for (const regex::Match& m : regex::FindAll(*kLink, text)) {
    const regex::Group& target = m.groups[2];
    // A target whose start already lies in code, as in a link written inside backticks, is not
    // added again.
    if (!before.HoldsPoint(target.start)) spans.push_back({target.start, target.end});
  }
}

void AddBareUrls(std::string_view text, std::vector<Span>& spans) {
  const SpanIndex before(spans);
  for (const regex::Match& m : regex::FindAll(*kUrl, text)) {
    // A URL is dropped only when one earlier span holds it wholly; one that only overlaps code is
    // kept, and Merge joins the two.
    if (!before.HoldsRange(m.start(), m.end())) spans.push_back({m.start(), m.end()});
  }
}

// Sorted by start, the larger end first, and merged where spans overlap
// or touch.
SpanSet Merge(std::vector<Span> spans) {
  // Spans that touch merge too: {0,3} and {3,5} become {0,5}. Among equal starts the longer comes
  // first, so it is the span the others extend.
  if (spans.empty()) return SpanSet();
  std::ranges::sort(
      spans, [](const Span& a, const Span& b) { return a.Start != b.Start ? a.Start < b.Start : a.End > b.End; });
  std::vector<Span> merged{spans.front()};
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].Start <= merged.back().End) {
      merged.back().End = std::max(merged.back().End, spans[i].End);
    } else {
      merged.push_back(spans[i]);
    }
  }
  return SpanSet(std::move(merged));
}

bool IsWordChar(char32_t r) { return !unicode::IsSpace(r) && !IsPunctuation(r); }

}  // namespace

// For the sorted, disjoint spans Merge makes, the first span ending after offset is the only one
// that can hold it. End is exclusive, so an offset equal to a span's End falls to the next span.
bool SpanSet::Contains(std::int64_t offset) const {
  auto it = std::ranges::upper_bound(spans_, offset, {}, &Span::End);
  return it != spans_.end() && it->Start <= offset;
}

SpanSet BuildFencedBlocks(std::string_view text) {
  std::vector<Span> spans;
  AddFencedBlocks(text, spans);
  return Merge(std::move(spans));
}

SpanSet BuildCodeSpans(std::string_view text) { return BuildCodeSpans(text, BuildFencedBlocks(text)); }

SpanSet BuildCodeSpans(std::string_view text, const SpanSet& fenced) {
  std::vector<Span> spans = fenced.spans();
  AddInlineCode(text, spans);
  AddLinkTargets(text, spans);
  AddBareUrls(text, spans);
  return Merge(std::move(spans));
}

BoldStripped StripBold(std::string_view text) {
  BoldStripped out;
  out.Text.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    // Markers are found left to right without overlap: "***" gives one marker at its start and
    // keeps the third star.
    std::size_t at = text.find("**", pos);
    if (at == std::string_view::npos) break;
    out.Text.append(text.substr(pos, at - pos));
    out.Markers.push_back(static_cast<std::int64_t>(at));
    pos = at + 2;
  }
  out.Text.append(text.substr(pos));
  return out;
}

std::int64_t BoldStripped::OriginalOffset(std::int64_t offset) const {
  // Marker i stood at Markers[i] - 2i in the stripped text; those positions
  // ascend, so count the ones at or before the offset by bisection.
  std::size_t lo = 0, hi = Markers.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (Markers[mid] - 2 * static_cast<std::int64_t>(mid) <= offset) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // With "a**b**c", Markers {1, 4} stand at 1 and 2 in "abc". Offset 1 counts one of them and maps
  // to 3, the "b" of the original. An offset at a marker's stripped position maps past that
  // marker.
  return offset + 2 * static_cast<std::int64_t>(lo);
}

std::string ExtractWord(std::string_view text, std::int64_t offset) {
  auto n = static_cast<std::int64_t>(text.size());
  // An offset outside the text is clamped; where neither side of it is a word character, the
  // result is empty.
  offset = std::clamp<std::int64_t>(offset, 0, n);
  auto start = static_cast<std::size_t>(offset);
  while (start > 0) {
    unicode::Decoded d = unicode::DecodeLastRune(text, start);
    if (!IsWordChar(d.rune)) break;
    start -= static_cast<std::size_t>(d.size);
  }
  auto end = static_cast<std::size_t>(offset);
  while (end < text.size()) {
    unicode::Decoded d = unicode::DecodeRune(text, end);
    if (!IsWordChar(d.rune)) break;
    end += static_cast<std::size_t>(d.size);
  }
  return std::string(text.substr(start, end - start));
}

bool IsPunctuation(char32_t r) {
  // Hyphen and apostrophe are not punctuation here, so ExtractWord keeps "Wort-Teil" and "geht's"
  // whole.
  if (r == U'-' || r == U'\'') return false;
  return unicode::IsPunct(r) || unicode::IsSymbol(r);
}

bool IsGarbledOCR(std::string_view word) {
  bool letter = false, digit = false;
  for (std::size_t i = 0; i < word.size();) {
    unicode::Decoded d = unicode::DecodeRune(word, i);
    if (d.rune == U'İ' || d.rune == U'ı') return true;
    letter = letter || unicode::IsLetter(d.rune);
    digit = digit || unicode::IsDigit(d.rune);
    i += static_cast<std::size_t>(d.size);
  }
  // A word that mixes letters and digits, such as "Ha11o", counts as garbled; "123" does not.
  return letter && digit;
}

bool IsGarbledContext(std::string_view text, std::int64_t offset, std::int64_t radius) {
  auto n = static_cast<std::int64_t>(text.size());
  std::int64_t from = std::clamp<std::int64_t>(offset - radius, 0, n);
  // to is clamped to at least from, so the window never has a negative length; a radius of zero
  // gives an empty window.
  std::int64_t to = std::clamp<std::int64_t>(offset + radius, from, n);
  std::string_view window = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  return window.find("\u0131") != std::string_view::npos || window.find("\u0130") != std::string_view::npos;
}

bool HasReadableText(std::string_view text) {
  // The markers hold letters and digits of their own: they are stepped
  // over where they start, the rest is read character by character.
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t marker = PageMarkerLengthAt(text, i); marker > 0) {
      i += marker;
      continue;
    }
    const unicode::Decoded d = unicode::DecodeRune(text, i);
    if (unicode::IsLetter(d.rune) || unicode::IsDigit(d.rune)) return true;
    i += static_cast<std::size_t>(d.size);
  }
  return false;
}

std::int64_t CountWords(std::string_view text) {
  // ASCII bytes are classified by a table: the density rules count the
  // words of whole documents.
  static const auto kAsciiWordChar = [] {
    std::array<bool, 128> table{};
    for (char32_t c = 0; c < 128; ++c) table[c] = !unicode::IsSpace(c) && !unicode::IsPunct(c);
    return table;
  }();
  std::int64_t words = 0;
  bool in_word = false;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    bool word_char;
    if (b < 0x80) {
      word_char = kAsciiWordChar[b];
      ++i;
    } else {
      unicode::Decoded d = unicode::DecodeRune(text, i);
      // A byte that does not decode counts as a word character, so stray bytes join words rather
      // than split them.
      bool invalid = d.rune == unicode::kReplacement && d.size == 1;
      word_char = invalid || (!unicode::IsSpace(d.rune) && !unicode::IsPunct(d.rune));
      i += static_cast<std::size_t>(d.size);
    }
    // A word is counted where a word character follows a non-word one: "a, b" gives 2.
    if (word_char && !in_word) ++words;
    in_word = word_char;
  }
  return words;
}

// Returns the indices of spans not held by a span kept earlier, in order of start and then of
// decreasing length. Of two equal spans, the one with the lower index is kept. For {0,10}, {2,5},
// {8,12} it keeps 0 and 2.
std::vector<std::size_t> FilterContainedSpans(const std::vector<Span>& spans) {
  std::vector<std::size_t> order(spans.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
    const Span& x = spans[a];
    const Span& y = spans[b];
    if (x.Start != y.Start) return x.Start < y.Start;
    return (x.End - x.Start) > (y.End - y.Start);
  });
  // Every kept span starts at or before the current one, so the current
  // one is held exactly when the largest kept end reaches its end.
  std::vector<std::size_t> kept;
  std::int64_t max_end = 0;
  for (std::size_t idx : order) {
    const Span& s = spans[idx];
    if (!kept.empty() && max_end >= s.End) continue;
    kept.push_back(idx);
    max_end = kept.size() == 1 ? s.End : std::max(max_end, s.End);
  }
  return kept;
}

// The window is [offset - half_width, offset + half_width) clamped to the text, then widened at
// each end past UTF-8 continuation bytes, so no character is cut.
std::string_view ContextWindow(std::string_view text, std::int64_t offset, std::int64_t half_width) {
  auto n = static_cast<std::int64_t>(text.size());
  std::int64_t start = std::clamp<std::int64_t>(offset - half_width, 0, n);
  std::int64_t end = std::clamp<std::int64_t>(offset + half_width, 0, n);
  auto continuation = [&](std::int64_t i) {
    return (static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) & 0xC0) == 0x80;
  };
  while (start > 0 && continuation(start)) --start;
  while (end < n && continuation(end)) ++end;
  if (end < start) return text.substr(static_cast<std::size_t>(start), 0);
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::string ExtractContext(std::string_view text, std::int64_t offset, std::int64_t half_width) {
  return std::string(ContextWindow(text, offset, half_width));
}

scanner::Confidence CountConfidence(std::int64_t score, std::int64_t medium, std::int64_t high) {
  // High is tested first; with thresholds 3 and 5, a score of 2 gives low, 3 or 4 medium, and 5
  // and up high.
  if (score >= high) return scanner::Confidence::kHigh;
  if (score >= medium) return scanner::Confidence::kMedium;
  return scanner::Confidence::kLow;
}

}  // namespace korvane::textutil
