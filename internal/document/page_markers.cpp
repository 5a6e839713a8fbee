// Writing page-marker lines into embedded text: each page's start is found
// by matching the page's own text against the whole document text.

#include <algorithm>

#include "internal/document/internal.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/lines.h"

namespace korvane::document {
namespace {

// firstNonEmptyLine looks at up to four lines one by one; the fifth piece is all the remaining
// text, trimmed as one.
constexpr int kFirstLinePieces = 5;  // four lines and the rest of the page
constexpr std::size_t kPhraseWords = 4;
// A phrase window starts at word 0 to at most word 20; a window shorter than 15 bytes is skipped.
constexpr std::size_t kMaxPhraseStart = 20;
constexpr std::size_t kMinPhraseBytes = 15;
// Reserved room per marker; if a marker is longer, the string simply grows.
constexpr std::size_t kReservePerMarker = 25;

struct boundary {
  std::int64_t offset;
  std::uint64_t pageNumber;
};

// Maps npos to -1, the "not found" value every matcher here returns.
std::int64_t Position(std::size_t found) {
  return found == std::string_view::npos ? -1 : static_cast<std::int64_t>(found);
}

std::string MarkerLine(std::uint64_t page) { return "<!-- page " + std::to_string(page) + " -->\n"; }

}  // namespace

// Pages are sought in order, each search starting one byte after the previous boundary, so offsets
// strictly increase and a repeated first line matches its next occurrence. An unlocated page is
// skipped and leaves the search start unchanged. Markers then go in with one pass that copies the
// text between boundaries.
std::string injectPageMarkers(std::string text, const std::vector<extract::Page>& pages) {
  if (pages.empty()) return text;
  std::vector<boundary> boundaries;
  std::int64_t search_start = 0;
  for (const extract::Page& page : pages) {
    std::int64_t b = findPageBoundary(text, page.content, search_start);
    if (b == -1) {
      slog::Warn("could not locate page boundary in content", {{"page", page.number}});
      continue;
    }
    boundaries.push_back({b, page.number});
    slog::Debug("page boundary found", {{"page", page.number}, {"offset", b}});
    search_start = b + 1;
  }
  if (boundaries.empty()) return text;
  slog::Info("injecting page markers into embedded text",
             {{"pages_total", pages.size()}, {"pages_found", boundaries.size()}});

  std::string out;
  out.reserve(text.size() + kReservePerMarker * boundaries.size());
  std::size_t p = 0;
  for (const boundary& bd : boundaries) {
    auto b = static_cast<std::size_t>(bd.offset);
    out.append(text, p, b - p);
    // A boundary inside a line gets a line feed first so the marker stands alone: "eins. Anfang"
    // split at "Anfang" becomes "eins. \n<!-- page 7 -->\nAnfang".
    if (b > 0 && text[b - 1] != '\n') out += '\n';
    out += MarkerLine(bd.pageNumber);
    p = b;
  }
  out.append(text, p);
  return out;
}

// Tries, in order, the page's first non-blank line as written, that line after a Markdown heading
// mark, then a four-word phrase; returns an offset into the whole text, or -1.
std::int64_t findPageBoundary(std::string_view text, std::string_view page_text, std::int64_t search_start) {
  if (page_text.empty() || search_start >= static_cast<std::int64_t>(text.size())) return -1;
  std::string line = firstNonEmptyLine(page_text);
  if (line.empty()) return -1;
  std::string_view rest = text.substr(static_cast<std::size_t>(search_start));
  std::int64_t pos = Position(rest.find(line));
  if (pos == -1) pos = matchWithHeadingPrefix(rest, line);
  if (pos == -1) pos = matchByPhrase(rest, page_text);
  return pos == -1 ? -1 : search_start + pos;
}

std::string firstNonEmptyLine(std::string_view page_text) {
  std::string_view rest = page_text;
  for (int piece = 1; piece <= kFirstLinePieces; ++piece) {
    std::size_t end = piece < kFirstLinePieces ? rest.find('\n') : std::string_view::npos;
    std::string_view trimmed = unicode::TrimSpace(rest.substr(0, end));
    if (!trimmed.empty()) return std::string(trimmed);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return "";
}

// Seeks the line after "# ", first with each period backslash-escaped ("1\. Einleitung"), then as
// written, and moves back over further '#' so "## 2\. Methode" yields the first '#'. A line with
// no period is sought only once.
std::int64_t matchWithHeadingPrefix(std::string_view text, std::string_view line) {
  std::string escaped;
  for (char c : line) {
    if (c == '.') escaped += '\\';
    escaped += c;
  }
  std::int64_t pos = Position(text.find("# " + escaped));
  if (pos == -1 && escaped != line) pos = Position(text.find("# " + std::string(line)));
  if (pos == -1) return -1;
  while (pos > 0 && text[static_cast<std::size_t>(pos - 1)] == '#') --pos;
  return pos;
}

// Splits the page on white space and joins each window of four words with single blanks. For "aaaa
// bbbb ccc dddd eeee ffff" windows 0 to 2 are tried; in "zz ccc dddd eeee ffff gg" window 2
// matches at 3.
std::int64_t matchByPhrase(std::string_view text, std::string_view page_text) {
  std::vector<std::string_view> words = textutil::Fields(page_text);
  if (words.size() < kPhraseWords) return -1;
  std::size_t last = std::min(words.size() - kPhraseWords, kMaxPhraseStart);
  for (std::size_t i = 0; i <= last; ++i) {
    std::string phrase(words[i]);
    for (std::size_t k = 1; k < kPhraseWords; ++k) (phrase += ' ') += words[i + k];
    if (phrase.size() < kMinPhraseBytes) continue;
    if (std::int64_t pos = Position(text.find(phrase)); pos != -1) return pos;
  }
  return -1;
}

}  // namespace korvane::document
