/*
 * Reports a document whose Markdown lists are mostly exactly three items long. ExtractLists walks
 * the lines once and groups bullet and numbered items into list blocks. Scan needs at least three
 * lists and at least two three-item lists; RatioConfidence then picks a confidence from their
 * count and share. At most one finding results. It is anchored at the first item of the first
 * three-item list, and its fragment quotes the first items of up to three such lists.
 */
#include "internal/scanner/rules/common/ruleofthree.h"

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

// A bullet item: optional indent, "-", "*" or "+", white space, then a non-space character; a rule
// line like "---" does not match.
const regex::Pattern kBullet(R"(^\s*[-*+]\s+\S)");
// A numbered item: optional indent, digits, "." or ")", white space, then a non-space character.
const regex::Pattern kNumbered(R"(^\s*\d+[.)]\s+\S)");

// Fewer lists than this give no finding.
constexpr std::size_t kMinLists = 3;
// Fewer three-item lists than this give no finding.
constexpr std::size_t kMinThreeItemLists = 2;
// At most this many first items are quoted in the fragment.
constexpr std::size_t kFragmentLists = 3;
// Each quoted first item is cut to this length.
constexpr std::size_t kItemCut = 50;  // bytes

// One list: its item count, the byte offset of its first item line, and that line as text.
struct RotListBlock {
  std::int64_t itemCount;
  std::int64_t startOffset;
  std::string_view firstItem;  // trimmed first item line, marker included
};

// A list runs over blank lines, page markers and indented lines; a change
// between bullets and numbers starts a new list.
std::vector<RotListBlock> ExtractLists(const textutil::ScanText& text) {
  std::vector<RotListBlock> lists;
  // open says whether a block is taking items; open_numbered holds its kind.
  bool open = false;
  bool open_numbered = false;
  for (const textutil::Line& line : text.lines()) {
    const bool is_numbered = regex::Contains(*kNumbered, line.Text);
    if (is_numbered || regex::Contains(*kBullet, line.Text)) {
      // An item joins the open block only if it is of the same kind, so "- a" followed by "1. b"
      // gives two one-item lists.
      if (open && is_numbered == open_numbered) {
        ++lists.back().itemCount;
      } else {
        lists.push_back({1, line.Offset, unicode::TrimSpace(line.Text)});
        open = true;
        open_numbered = is_numbered;
      }
      continue;
    }
    // Non-item lines between lists are ignored.
    if (!open) continue;
    std::string_view trimmed = unicode::TrimSpace(line.Text);
    // Blank lines, page-marker lines and lines starting with a space or tab keep the list open.
    // Any other line closes it, so "- a", a blank line, then "- b" is one two-item list.
    const bool keeps_open = trimmed.empty() || regex::Contains(textutil::PageMarkerLinePattern(), trimmed) ||
                            line.Text.starts_with(' ') || line.Text.starts_with('\t');
    open = keeps_open;
  }
  return lists;
}

// Joins up to three quoted first items, each cut to 50 bytes. With five three-item lists it gives
// three quotes and then ", (+2 more)".
std::string BuildRuleOfThreeFragment(const std::vector<const RotListBlock*>& three_item_lists) {
  std::string fragment = "3-item lists starting with: ";
  for (std::size_t i = 0; i < three_item_lists.size() && i < kFragmentLists; ++i) {
    if (i > 0) fragment += ", ";
    fragment += format::Quote(textutil::CutBytes(three_item_lists[i]->firstItem, kItemCut));
  }
  if (three_item_lists.size() > kFragmentLists) {
    // The remaining count is passed as a 64-bit integer for %d.
    const format::Arg more[] = {static_cast<std::int64_t>(three_item_lists.size() - kFragmentLists)};
    fragment += ", " + format::Sprintf("(+%d more)", more);
  }
  return fragment;
}

// The checks run from strictest to loosest. 5 of 6 lists (0.83) give high. 4 of 5 (0.8) give
// medium, since only four lists are three-item. 2 of 3 (0.67) give low. 2 of 4 (0.5) give nothing.
std::optional<scanner::Confidence> RatioConfidence(std::size_t three_item_lists, double ratio) {
  if (three_item_lists >= 5 && ratio >= 0.8) return scanner::Confidence::kHigh;
  if (three_item_lists >= 4 && ratio >= 0.7) return scanner::Confidence::kMedium;
  if (ratio >= 0.6) return scanner::Confidence::kLow;
  return std::nullopt;
}

}  // namespace

std::string_view RuleOfThree::ID() const { return "rule-of-three"; }
std::string_view RuleOfThree::Name() const { return "Rule of Three Detection"; }
std::string_view RuleOfThree::Description() const {
  return "Detects AI tendency to list things in groups of three — AI models consistently produce 3-item lists";
}
std::vector<std::string> RuleOfThree::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> RuleOfThree::Scan(const Context&, const textutil::ScanText& text) const {
  const std::vector<RotListBlock> lists = ExtractLists(text);
  std::vector<scanner::Finding> findings;
  if (lists.size() < kMinLists) return findings;
  std::vector<const RotListBlock*> threes;
  for (const RotListBlock& list : lists) {
    // Only exactly three items count. The pointers stay valid because lists is not changed after
    // this loop.
    if (list.itemCount == 3) threes.push_back(&list);
  }
  if (threes.size() < kMinThreeItemLists) return findings;
  // The share of three-item lists among all lists, between 0 and 1.
  const double ratio = static_cast<double>(threes.size()) / static_cast<double>(lists.size());
  std::optional<scanner::Confidence> confidence = RatioConfidence(threes.size(), ratio);
  if (!confidence) return findings;
  // Three-item count, list count and the percent as a double, in the order the format string uses
  // them.
  std::vector<format::Arg> args = {static_cast<std::int64_t>(threes.size()), static_cast<std::int64_t>(lists.size()),
                                   100 * ratio};
  std::string description = format::Sprintf(
      "%d of %d lists have exactly 3 items (%.0f%%) — AI models have a strong bias towards groups of three", args);
  // Anchors the finding at the first three-item list in text order.
  const RotListBlock& first = *threes.front();
  // 200 is the context half-width, as 120 is in PatternTable.
  findings.push_back(textutil::NewFinding(text, 200,
                                          {.ScannerID = "rule-of-three",
                                           .RuleID = "rule-of-three",
                                           .Description = std::move(description),
                                           .Confidence = *confidence,
                                           .TextFragment = BuildRuleOfThreeFragment(threes),
                                           .Offset = first.startOffset,
                                           .Length = static_cast<std::int64_t>(first.firstItem.size()),
                                           .DescriptionArgs = std::move(args)}));
  return findings;
}

}  // namespace korvane::rules::common
