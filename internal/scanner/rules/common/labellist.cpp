#include "internal/scanner/rules/common/labellist.h"

#include <cstdint>
#include <deque>

#include "internal/platform/format/format.h"
#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {
namespace {

const regex::Pattern kListItem(R"(^(?:\s*[-*+]\s+|\s*\d+[.)]\s+)(.+)$)");
const regex::Pattern kLoneMarker(R"(^\s*[-*+]\s*$)");
const regex::Pattern kCaption(R"((?i)^(?:\*{0,2})(?:Tabelle|Abbildung|Abb|Tab|Figure|Table|Grafik)\s*\.?\s*\d)");
const regex::Pattern kLabelItem(R"(^(?:\*{1,2})?([\p{L}\p{N}][\p{L}\p{N}\s/\-]*?)(?:\*{1,2})?\s*[:–—]\s+\p{Lu})");
const regex::Pattern kNumeric(R"(^[\d.]+$)");

constexpr std::size_t kMinItems = 2;
constexpr std::int64_t kMaxLabelWords = 5;
constexpr std::size_t kMaxLabelRunes = 51;
constexpr std::size_t kFragmentItems = 3;
constexpr std::size_t kItemRunes = 80;

// Both list patterns need a marker or a digit after the indentation; this
// cheap test spares the pattern search on every other line.
bool MayBeListLine(std::string_view line) {
  std::size_t first = line.find_first_not_of(" \t\n\f\r");
  return first != std::string_view::npos &&
         std::string_view("-*+0123456789").find(line[first]) != std::string_view::npos;
}

bool IsListItem(std::string_view line) { return MayBeListLine(line) && regex::Contains(*kListItem, line); }
bool IsLoneMarker(std::string_view line) { return MayBeListLine(line) && regex::Contains(*kLoneMarker, line); }

// A line, or a lone bullet marker joined with the content line after it.
struct MergedLine {
  std::string_view line;
  std::int64_t offset;  // of the line, or of the marker line
};

// The merged lines; the joined ones are kept in `joined`, whose elements
// never move.
struct MergedLines {
  std::vector<MergedLine> lines;
  std::deque<std::string> joined;
};

struct ListItem {
  std::string_view line;  // the whole merged line, marker included
  std::int64_t offset;
  bool isLabelCol;
};

struct ListBlock {
  std::vector<ListItem> items;
  std::int64_t startOffset;
};

// Some converters put a bullet alone on its line and the text below it.
MergedLines MergeEmptyListMarkers(const std::vector<textutil::Line>& lines) {
  MergedLines merged;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const textutil::Line& line = lines[i];
    if (IsLoneMarker(line.Text)) {
      std::size_t next = i + 1;
      while (next < lines.size() && unicode::TrimSpace(lines[next].Text).empty()) ++next;
      if (next < lines.size() && !IsListItem(lines[next].Text) && !IsLoneMarker(lines[next].Text)) {
        std::string& joined = merged.joined.emplace_back(textutil::TrimRightBlanks(line.Text));
        joined += ' ';
        joined += unicode::TrimSpace(lines[next].Text);
        merged.lines.push_back({joined, line.Offset});
        i = next;
        continue;
      }
    }
    merged.lines.push_back({line.Text, line.Offset});
  }
  return merged;
}

// "Label: Description": a short label, a colon or dash, a capital letter.
// Table and figure captions and numeric labels (years) are no labels.
bool IsLabelColonItem(std::string_view item) {
  // The label is at most 51 characters: a letter or digit and up to 50 more
  // of "[\p{L}\p{N}\s/\-]", taken lazily. Written as "{0,50}?" the pattern
  // compiles to some 70 000 instructions (slow to build, too big for the
  // fast matcher); the lazy run finds the shortest label either way, so an
  // unbounded run with a length check gives the same matches.
  if (regex::Contains(*kCaption, item)) return false;
  std::optional<regex::Match> m = regex::Find(*kLabelItem, item);
  if (!m || unicode::RuneCount(m->Text(item, 1)) > kMaxLabelRunes) return false;
  std::string_view label = unicode::TrimSpace(m->Text(item, 1));
  if (regex::Contains(*kNumeric, label)) return false;
  return textutil::CountFields(label) <= kMaxLabelWords;
}

// Items belong to one block while at most one blank line separates them.
// The blocks' items point into `merged`.
std::vector<ListBlock> ExtractListBlocks(const MergedLines& merged) {
  std::vector<ListBlock> blocks;
  bool open = false;
  int blanks = 0;
  for (const MergedLine& ml : merged.lines) {
    std::optional<regex::Match> m;
    if (MayBeListLine(ml.line)) m = regex::Find(*kListItem, ml.line);
    if (m) {
      if (!open) {
        blocks.push_back({{}, ml.offset});
        open = true;
      }
      blocks.back().items.push_back({ml.line, ml.offset, IsLabelColonItem(m->Text(ml.line, 1))});
      blanks = 0;
    } else if (!unicode::TrimSpace(ml.line).empty() || (open && ++blanks > 1)) {
      // A line of text, or a second blank line, ends the block.
      open = false;
      blanks = 0;
    }
  }
  return blocks;
}

bool HasConsecutiveLabelItems(const std::vector<ListItem>& items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i - 1].isLabelCol && items[i].isLabelCol) return true;
  }
  return false;
}

std::string BuildFragment(const std::vector<ListItem>& items) {
  std::string fragment;
  std::size_t taken = 0;
  for (const ListItem& item : items) {
    if (!item.isLabelCol) continue;
    if (taken > 0) fragment += '\n';
    fragment += textutil::CutRunes(item.line, kItemRunes);
    if (++taken == kFragmentItems) break;
  }
  return fragment;
}

std::optional<scanner::Finding> AnalyzeBlock(const textutil::ScanText& text, const ListBlock& block) {
  if (!HasConsecutiveLabelItems(block.items)) return std::nullopt;
  const ListItem* first_label = nullptr;
  std::int64_t labelled = 0;
  for (const ListItem& item : block.items) {
    if (!item.isLabelCol) continue;
    if (first_label == nullptr) first_label = &item;
    ++labelled;
  }
  const auto count = static_cast<std::int64_t>(block.items.size());
  const double ratio = static_cast<double>(labelled) / static_cast<double>(count);
  if (ratio < 0.4) return std::nullopt;
  const scanner::Confidence confidence = ratio >= 0.8   ? scanner::Confidence::kHigh
                                         : ratio >= 0.6 ? scanner::Confidence::kMedium
                                                        : scanner::Confidence::kLow;
  const auto percent = static_cast<std::int64_t>(100 * ratio);
  std::vector<format::Arg> args = {labelled, count, percent};
  std::string description = format::Sprintf(
      "AI-style \"Label: description\" list pattern detected — %d/%d items (%d%%) use label-colon structure", args);
  return textutil::NewFinding(text, 200,
                              {.ScannerID = "label-list",
                               .RuleID = "label-colon-list",
                               .Description = std::move(description),
                               .Confidence = confidence,
                               .TextFragment = BuildFragment(block.items),
                               .Offset = first_label->offset,
                               .Length = static_cast<std::int64_t>(first_label->line.size()),
                               .DescriptionArgs = std::move(args)});
}

}  // namespace

std::string_view LabelList::ID() const { return "label-list"; }
std::string_view LabelList::Name() const { return "Label-List Detection"; }
std::string_view LabelList::Description() const {
  return "Detects AI-style list items with \"Label: description\" structure";
}
std::vector<std::string> LabelList::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> LabelList::Scan(const Context&, const textutil::ScanText& text) const {
  const textutil::SpanSet& code = text.code_spans();
  std::vector<scanner::Finding> findings;
  const MergedLines merged = MergeEmptyListMarkers(text.lines());
  for (const ListBlock& block : ExtractListBlocks(merged)) {
    if (block.items.size() < kMinItems || code.Contains(block.startOffset)) continue;
    if (std::optional<scanner::Finding> f = AnalyzeBlock(text, block)) findings.push_back(std::move(*f));
  }
  return findings;
}

}  // namespace korvane::rules::common
