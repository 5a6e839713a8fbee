/*
 * Reports markdown headings that go down more than one level below the heading before them, such
 * as h1 followed by h3. HeadingWalk visits the text's lines in order and keeps the last heading
 * level and the current page number, both set by earlier lines. Run collects findings as lines are
 * visited and moves them out at the end. Scan builds a fresh walk on each call, so no level or
 * page carries over from one scan to the next.
 */
#include "internal/scanner/rules/common/skippingheadinglevels.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "internal/platform/format/format.h"
#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/page_markers.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {
namespace {

// Group 1 is one to six hashes and group 2 the title; white space must follow the hashes, so
// "#Wort" and seven hashes never match.
const regex::Pattern kHeading(R"(^(#{1,6})\s+(.+)$)");
// A line of hashes alone sets the level but has no title to report.
const regex::Pattern kHashesAlone(R"(^(#{1,6})\s*$)");
// Four or more dots mark a table-of-contents leader; "Und dann..." with three dots is still a
// heading.
const regex::Pattern kDotLeader(R"(\.{4,})");

constexpr std::size_t kFragmentCut = 80;  // bytes

// Walks the outline line by line. With page markers present, page 1 is
// taken for a title page and table of contents, whose headings are never
// reported but still set the level. Lines in fenced code blocks are code:
// they set no level, but their page markers still turn the page.
class HeadingWalk {
 public:
  // has_markers_ is decided once for the whole text, so a page number anywhere, even in the middle
  // of a line, counts as markers being present.
  explicit HeadingWalk(const textutil::ScanText& text)
      : text_(text), has_markers_(regex::Contains(textutil::PageNumberPattern(), text)) {}

  std::vector<scanner::Finding> Run() {
    for (const textutil::Line& line : text_.lines()) Visit(line);
    // Moves the findings out, so Run gives them only on its first call.
    return std::move(findings_);
  }

 private:
  void Visit(const textutil::Line& line) {
    // Trimming lets the ^-anchored patterns match indented headings.
    std::string_view trimmed = unicode::TrimSpace(line.Text);
    if (trimmed.empty()) return;
    // The marker check comes before the fence check, so a marker inside a fenced block still turns
    // the page.
    if (regex::Contains(textutil::PageMarkerLinePattern(), trimmed)) {
      SetPage(trimmed);
      return;
    }
    if (text_.InFencedBlock(line.Offset)) return;  // a prompt or comment, no heading
    if (std::optional<regex::Match> m = regex::Find(*kHeading, trimmed)) {
      std::string_view hashes = m->Text(trimmed, 1);
      std::string_view title = m->Text(trimmed, 2);
      // Returns before last_level_ is set, so the entry leaves the previous level in place for the
      // next heading.
      if (regex::Contains(*kDotLeader, title)) return;  // a table-of-contents entry
      const auto level = static_cast<std::int64_t>(hashes.size());
      // Reports only when markers are absent or the page is past 1, a heading was seen before, and
      // the level jumps by two or more. For example, h1 then h3 gives 3 > 1 + 1. Going back up is
      // never reported.
      if ((!has_markers_ || page_ > 1) && last_level_ > 0 && level > last_level_ + 1) {
        Report(line, trimmed, hashes, title, level);
      }
      // Set even when nothing is reported, so each heading is compared only with the one just
      // before it.
      last_level_ = level;
      return;
    }
    if (std::optional<regex::Match> m = regex::Find(*kHashesAlone, trimmed)) {
      // For example, "#" then "### Teil" is a jump from h1 to h3.
      last_level_ = static_cast<std::int64_t>(m->Text(trimmed, 1).size());
    }
  }

  // A page number too large to convert leaves the page as it was.
  void SetPage(std::string_view marker_line) {
    std::optional<regex::Match> m = regex::Find(textutil::PageNumberPattern(), marker_line);
    if (!m) return;
    std::string_view digits = m->Text(marker_line, 1);
    std::int64_t page = 0;
    // from_chars fails for a number that does not fit int64, and the ptr check rejects digits it
    // did not fully read; either way page_ is left as it was.
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
    if (ec == std::errc() && ptr == digits.data() + digits.size()) page_ = page;
  }

  void Report(const textutil::Line& line, std::string_view trimmed, std::string_view hashes, std::string_view title,
              std::int64_t level) {
    // For h2 to h5, skipped = 5 - 2 - 1 = 2, which later selects high confidence.
    const std::int64_t skipped = level - last_level_ - 1;
    // Adds the count of bytes trimmed from the front, so the span starts at the first hash rather
    // than at the indentation.
    const std::int64_t offset = line.Offset + (trimmed.data() - line.Text.data());
    // An indented last line would reach past the text by its indentation.
    const std::int64_t length =
        std::min(static_cast<std::int64_t>(line.Text.size()), static_cast<std::int64_t>(text_.view().size()) - offset);
    // The argument order matches the three %d fields: previous level, new level, skipped.
    std::vector<format::Arg> args = {last_level_, level, skipped};
    std::string description = format::Sprintf(
        "Heading skips from h%d to h%d (%d level(s) skipped) — AI chatbots produce inconsistent heading hierarchies",
        args);
    // Rebuilt with a single space, so "###\tTeil" and "###   Teil" both show as "### Teil".
    std::string fragment = std::string(hashes) + " " + std::string(title);
    findings_.push_back(
        textutil::NewFinding(text_, 200,
                             {.ScannerID = "skipping-heading-levels",
                              .RuleID = "skipping-heading-levels",
                              .Description = std::move(description),
                              .Confidence = skipped >= 2 ? scanner::Confidence::kHigh : scanner::Confidence::kMedium,
                              .TextFragment = textutil::CutBytesWhole(fragment, kFragmentCut),
                              .Offset = offset,
                              .Length = length,
                              .DescriptionArgs = std::move(args)}));
  }

  // The walk holds a reference to the text, which must outlive it; Scan keeps the text alive for
  // the whole walk.
  const textutil::ScanText& text_;
  bool has_markers_;
  // Zero means no heading has been seen yet, which keeps the first heading from ever being
  // reported.
  std::int64_t last_level_ = 0;
  // Starts at 1, so headings before the first marker line count as page 1 when markers exist.
  std::int64_t page_ = 1;
  std::vector<scanner::Finding> findings_;
};

}  // namespace

std::string_view SkippingHeadingLevels::ID() const { return "skipping-heading-levels"; }
std::string_view SkippingHeadingLevels::Name() const { return "Skipping Heading Levels Detection"; }
std::string_view SkippingHeadingLevels::Description() const {
  return "Detects headings that skip hierarchy levels — AI chatbots produce inconsistent heading structures";
}
std::vector<std::string> SkippingHeadingLevels::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> SkippingHeadingLevels::Scan(const Context&,
                                                                    const textutil::ScanText& text) const {
  return HeadingWalk(text).Run();
}

}  // namespace korvane::rules::common
