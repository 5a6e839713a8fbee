/*
 * Gives the fuzz targets their checks: Require aborts on the first broken invariant, and the
 * helpers test terminal output, page numbers and byte ranges. FindMarkers and
 * RequirePageFromMarkers work as a pair: the first lists the marker lines in text order, and the
 * second searches that list by line start, so it needs that order.
 */
#include "tests/fuzz/invariants.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "internal/platform/regex/regex.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/page_markers.h"

namespace korvane::fuzz {

void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void SilenceLogs() {
  // The file is never closed here, because the logger goes on writing to it.
  std::FILE* null = std::fopen("/dev/null", "w");
  Require(null != nullptr, "/dev/null opens for writing");
  slog::SetDefault(slog::Logger(std::make_shared<slog::TextHandler>(null, slog::HandlerOptions{slog::Level::kDebug})));
}

bool Within(std::string_view part, std::string_view whole) {
  if (part.empty()) return true;
  const auto* begin = whole.data();
  const auto* end = begin + whole.size();
  // std::less_equal<> gives a total order on pointers even when part lies in another buffer, where
  // the built-in <= has no specified result.
  return std::less_equal<>()(begin, part.data()) && std::less_equal<>()(part.data() + part.size(), end);
}

std::string WithoutSGR(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // "\x1b[1;31mred" becomes "red". A sequence not ended by 'm', such as "\x1b[1x", is copied as
    // it is.
    if (text.substr(i, 2) == "\x1b[") {
      std::size_t end = i + 2;
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ';')) ++end;
      if (end < text.size() && text[end] == 'm') {
        i = end + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

void RequireTerminalSafe(std::string_view text, std::string_view where) {
  Require(unicode::ValidUTF8(text), std::string(where) + " is valid UTF-8");
  for (std::size_t i = 0; i < text.size();) {
    const unicode::Decoded d = unicode::DecodeRune(text, i);
    const char32_t r = d.rune;
    // C0 other than the line feed, DEL (0x7f) and C1 (0x80 to 0x9f); the first one found aborts
    // the run.
    const bool control = (r < 0x20 && r != '\n') || (r >= 0x7f && r <= 0x9f);
    if (control) {
      Require(false, std::string(where) + " holds no raw control character, but has U+" +
                         std::to_string(static_cast<std::uint32_t>(r)) + " at byte " + std::to_string(i));
    }
    i += static_cast<std::size_t>(d.size);
  }
}

namespace {

std::int64_t SaturatedNumber(std::string_view digits) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t n = 0;
  for (char c : digits) {
    const std::int64_t d = c - '0';
    // n * 10 + d fits exactly when n <= (kMax - d) / 10. "9223372036854775808", one past the
    // maximum, returns kMax.
    if (n > (kMax - d) / 10) return kMax;
    n = n * 10 + d;
  }
  return n;
}

}  // namespace

std::vector<Marker> FindMarkers(std::string_view text) {
  std::vector<Marker> markers;
  for (const textutil::Line& line : textutil::SplitLines(text)) {
    if (auto m = regex::Find(textutil::PageNumberPattern(), line.Text)) {
      // Group 1 of the pattern gives the number, and the marker is recorded at the start of its
      // line.
      markers.push_back({line.Offset, SaturatedNumber(m->Text(line.Text, 1))});
    }
  }
  return markers;
}

void RequirePageFromMarkers(std::int64_t page, std::int64_t offset, const std::vector<Marker>& markers,
                            std::string_view where) {
  // With markers at 0 (page 1) and 50 (page 2), offset 50 gives page 2 and offset 10 gives page 1.
  // An offset before the first marker, or an empty list, gives 0.
  auto after = std::ranges::upper_bound(markers, offset, {}, &Marker::line_start);
  const std::int64_t expected = after == markers.begin() ? 0 : std::prev(after)->page;
  Require(page == expected, std::string(where) + ": byte " + std::to_string(offset) + " is on page " +
                                std::to_string(expected) + " by the markers, not on page " + std::to_string(page));
}

}  // namespace korvane::fuzz
