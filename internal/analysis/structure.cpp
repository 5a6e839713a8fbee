/*
 * Derives the page and heading layout of a text so that offsets can be located in it.
 * ParseStructure classifies every line as page marker, heading or plain, then walks the lines
 * keeping the current page and heading. It opens a region at the first line, at each change of
 * page and at each heading. A second pass gives all regions of a section one shared SharedString
 * of that section's bytes. Locate binary-searches the regions, which stay ascending by start
 * offset because the lines are visited in order.
 */
#include "internal/analysis/structure.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "internal/platform/regex/regex.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/page_markers.h"

namespace korvane::analysis {
namespace {

const regex::Pattern kHeading(R"(^(#{1,6})\s+(.+)$)");

// Digits beyond what an int64 holds saturate instead of wrapping.
std::int64_t ParsePage(std::string_view digits) {
  // n * 10 + d would exceed kMax exactly when n > (kMax - d) / 10, so for "123" n goes 1, 12, 123,
  // while a page of 23 nines returns kMax; d = c - '0' expects decimal digits.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t n = 0;
  for (char c : digits) {
    std::int64_t d = c - '0';
    if (n > (kMax - d) / 10) return kMax;
    n = n * 10 + d;
  }
  return n;
}

struct LineInfo {
  std::int64_t offset = 0;
  bool isHeading = false;
  std::string_view headingText;  // in the text
  std::int64_t headingLevel = 0;
  bool isPage = false;
  std::int64_t page = 0;
};

LineInfo Classify(const textutil::ScanText& text, std::string_view line, std::int64_t offset) {
  LineInfo info;
  info.offset = offset;
  // Cheap tests first: every marker holds "!--" and every heading starts
  // with "#", so most lines need no pattern at all.
  if (line.find("!--") != std::string_view::npos) {
    if (auto m = regex::Find(textutil::PageNumberPattern(), line)) {
      info.isPage = true;
      info.page = ParsePage(m->Text(line, 1));
      // Returning here keeps a marker line from also being a heading.
      return info;
    }
  }
  // A marker in a fenced block still turns the page; a heading-shaped line
  // there is code.
  if (line.starts_with('#') && !text.InFencedBlock(offset)) {
    if (auto m = regex::Find(*kHeading, line)) {
      info.isHeading = true;
      // The level is the length of the run of '#' in group 1, from 1 to 6.
      info.headingLevel = m->groups[1].end - m->groups[1].start;
      info.headingText = m->Text(line, 2);
    }
  }
  return info;
}

std::vector<LineInfo> ClassifyLines(const textutil::ScanText& text) {
  const std::vector<textutil::Line>& lines = text.lines();
  std::vector<LineInfo> infos;
  infos.reserve(lines.size());
  for (const textutil::Line& line : lines) infos.push_back(Classify(text, line.Text, line.Offset));
  return infos;
}

}  // namespace

Structure ParseStructure(const textutil::ScanText& scan_text) {
  Structure s;
  const std::string_view text = scan_text;
  if (text.empty()) return s;

  struct SectionBound {
    std::int64_t startOffset;
    std::vector<std::size_t> regions;
  };
  std::vector<SectionBound> sections;
  std::int64_t page = 0, level = 0, section_start = 0;
  scanner::SharedString heading;

  for (const LineInfo& line : ClassifyLines(scan_text)) {
    // Only a different number counts, so a repeated marker with the same page opens no region.
    bool page_changed = false;
    if (line.isPage) {
      page_changed = line.page != page;
      page = line.page;
    }
    if (line.isHeading) {
      heading = scan_text.Part(line.headingText);
      level = line.headingLevel;
      section_start = line.offset;
      sections.push_back({line.offset, {}});
    }
    // Each region copies the current heading and level, so a page change inside a section makes a
    // region that carries the same heading.
    if (s.regions_.empty() || page_changed || line.isHeading) {
      // Text before the first heading gets a section starting at 0, opened together with its first
      // region.
      if (sections.empty()) sections.push_back({0, {}});
      s.regions_.push_back({line.offset, page, heading, level, section_start, 0, {}});
      sections.back().regions.push_back(s.regions_.size() - 1);
    }
  }

  const auto n = static_cast<std::int64_t>(text.size());
  for (std::size_t i = 0; i < sections.size(); ++i) {
    std::int64_t end = i + 1 < sections.size() ? sections[i + 1].startOffset : n;
    std::int64_t from = std::min(sections[i].startOffset, n);
    // from and to are clamped to the text size, with to never below from, so substr stays in
    // range.
    std::int64_t to = std::max(from, std::min(end, n));
    const scanner::SharedString section =
        scan_text.Part(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    // Every region of the section shares the one SharedString, so findings in any of them point to
    // the same bytes.
    for (std::size_t r : sections[i].regions) {
      s.regions_[r].SectionEnd = end;
      s.regions_[r].SectionText = section;
    }
  }
  return s;
}

Location Structure::Locate(std::int64_t offset) const {
  // An empty text yields no regions, so Locate gives page 0 with an empty heading and an empty
  // section.
  if (regions_.empty()) return {};
  auto it = std::ranges::upper_bound(regions_, offset, {}, &Region::StartOffset);
  // upper_bound finds the first region that starts after offset, so the region before it holds the
  // offset; an offset before the first region, such as -5, takes the first region, and one past
  // the end takes the last.
  const Region& r = it == regions_.begin() ? regions_.front() : *std::prev(it);
  return {r.Page, r.Heading, r.HeadingLevel, r.SectionText};
}

}  // namespace korvane::analysis
