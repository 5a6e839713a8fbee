// Page-marker insertion into a document's text, then the structure parse
// that gives findings their pages. The input holds a few pages (number and
// text, with or without the facility's marker line first) and either the
// document text or nothing, in which case the text is made from the pages
// as the extraction facility joins them.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "internal/analysis/structure.h"
#include "internal/document/internal.h"
#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/page_markers.h"
#include "internal/scanner/textutil/scan_text.h"
#include "tests/fuzz/invariants.h"

namespace korvane::fuzz {
namespace {

constexpr int kMaxPages = 12;
// Words of a page that may start the phrase that finds it, at most.
constexpr std::size_t kPhraseStarts = 21;

// Pages as the facility hands them out: each its marker line first when
// `markers`, then its text.
std::vector<extract::Page> MakePages(FuzzedDataProvider& input, bool markers) {
  const int count = input.ConsumeIntegralInRange(0, kMaxPages);
  const bool any_numbers = input.ConsumeBool();
  std::vector<extract::Page> pages;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t number = any_numbers ? input.ConsumeIntegral<std::uint64_t>() : i + 1u;
    std::string text = unicode::ToValidUTF8(input.ConsumeRandomLengthString());
    if (markers) text = "<!-- page " + std::to_string(number) + " -->" + (text.empty() ? "" : "\n\n" + text);
    pages.push_back({number, std::move(text)});
  }
  return pages;
}

// The text of the pages as the facility joins them: one blank line apart.
std::string Joined(const std::vector<extract::Page>& pages) {
  std::string text;
  for (const extract::Page& page : pages) {
    if (page.content.empty()) continue;
    if (!text.empty()) text += "\n";
    text += page.content + "\n";
  }
  return text;
}

// Each boundary lies in the searched part of the text and starts with the
// page's first line, that line as a heading, or a phrase of its words.
void CheckBoundary(std::string_view text, const extract::Page& page, std::int64_t search_start, std::int64_t at) {
  if (at == -1) return;
  const std::string where = "the boundary of page " + std::to_string(page.number);
  Require(at >= search_start && at < static_cast<std::int64_t>(text.size()), where + " lies in the searched text");
  const std::string_view rest = text.substr(static_cast<std::size_t>(at));
  const std::string line = document::firstNonEmptyLine(page.content);
  // A phrase starts with one of the page's first words.
  std::vector<std::string_view> words = textutil::Fields(page.content);
  words.resize(std::min<std::size_t>(words.size(), kPhraseStarts));
  const bool phrase = std::ranges::any_of(words, [&](std::string_view w) { return rest.starts_with(w); });
  Require(rest.starts_with(line) || rest.starts_with('#') || phrase,
          where + " starts with the page's first line, a heading or one of its words");
}

// Whether the text holds anything that the structure parse could read as a
// page marker, across lines too.
bool HoldsMarker(std::string_view text) { return regex::Contains(textutil::PageMarkerPattern(), text); }

}  // namespace
}  // namespace korvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  using fuzz::Require;
  FuzzedDataProvider input(data, size);
  const bool joined = input.ConsumeBool();
  const bool facility_markers = input.ConsumeBool();
  const std::vector<extract::Page> pages = fuzz::MakePages(input, facility_markers);
  const std::string text = joined ? fuzz::Joined(pages) : unicode::ToValidUTF8(input.ConsumeRemainingBytesAsString());

  // The boundaries as insertion finds them, each searched after the last.
  std::vector<std::uint64_t> found;
  std::int64_t search_start = 0;
  for (const extract::Page& page : pages) {
    const std::int64_t at = document::findPageBoundary(text, page.content, search_start);
    fuzz::CheckBoundary(text, page, search_start, at);
    if (at == -1) continue;
    found.push_back(page.number);
    search_start = at + 1;
  }

  const std::string out = document::injectPageMarkers(text, pages);
  Require(out.size() >= text.size(), "insertion only adds");
  if (found.empty()) Require(out == text, "no boundary found, nothing inserted");
  // In a text without markers of its own, the inserted marker lines, in
  // order, and line feeds are all that was added.
  const bool own_markers = fuzz::HoldsMarker(text);
  if (!own_markers) {
    std::string kept = out;
    std::size_t from = 0;
    for (const std::uint64_t number : found) {
      const std::string line = "<!-- page " + std::to_string(number) + " -->\n";
      from = kept.find(line, from);
      Require(from != std::string::npos, "a marker line for page " + std::to_string(number) + ", in order");
      kept.erase(from, line.size());
    }
    std::erase(kept, '\n');
    std::string original = text;
    std::erase(original, '\n');
    Require(kept == original, "the text itself is kept");
  }

  // Every line's page is the page of the last marker above it, and the
  // inserted markers, in a text without markers of its own, give the found
  // pages in order.
  // Parsed as the analysis parses it, headings and sections sharing the
  // text's bytes.
  const textutil::ScanText marked(scanner::SharedString{out});
  const analysis::Structure structure = analysis::ParseStructure(marked);
  const std::vector<fuzz::Marker> markers = fuzz::FindMarkers(out);
  std::vector<std::int64_t> pages_seen;
  for (const textutil::Line& line : textutil::SplitLines(out)) {
    const analysis::Location loc = structure.Locate(line.Offset);
    fuzz::RequirePageFromMarkers(loc.Page, line.Offset, markers, "the structure of the marked text");
    Require(fuzz::Within(loc.Heading, marked) && fuzz::Within(loc.SectionText, marked),
            "headings and sections are parts of the text");
    if (pages_seen.empty() ? loc.Page != 0 : loc.Page != pages_seen.back()) pages_seen.push_back(loc.Page);
  }
  if (!own_markers) {
    std::vector<std::int64_t> expected;
    for (const std::uint64_t number : found) {
      const auto page =
          static_cast<std::int64_t>(std::min<std::uint64_t>(number, std::numeric_limits<std::int64_t>::max()));
      if (expected.empty() ? page != 0 : page != expected.back()) expected.push_back(page);
    }
    Require(pages_seen == expected, "the pages of the structure are the pages found, in order");
  }
  return 0;
}
