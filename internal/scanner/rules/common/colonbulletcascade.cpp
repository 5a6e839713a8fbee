/*
 * Counts colon hand-offs: prose lines ending in a colon with at least three words before it,
 * followed by a list item after at most one blank line. Lines are walked in order, and a fence
 * toggle skips everything inside fences. Only a document with three or more hand-offs reports
 * anything, and then each hand-off gets a finding. All these findings share one description, one
 * count argument and one confidence taken from the total.
 */
#include "internal/scanner/rules/common/colonbulletcascade.h"

#include <cstdint>

#include "internal/platform/format/format.h"
#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {
namespace {

// A list marker counts only when followed by whitespace and then a non-space character, so a bare
// "-" is not a list item.
const regex::Pattern kListItemWithContent(R"(^\s*(?:[-*+]\s+|\d+[.)]\s+)\S)");
const regex::Pattern kHeading(R"(^\s*#{1,6}\s+)");
// Matches a fence opener of either kind anywhere after leading whitespace; the kind is not
// tracked.
const regex::Pattern kFence(R"(^\s*(?:```|~~~))");

// Fewer hand-offs than this in the whole text produce no findings at all.
constexpr std::size_t kMinHandoffs = 3;
constexpr std::int64_t kMinWords = 3;
// Fragments are cut by runes, not bytes, so multi-byte letters are never split.
constexpr std::size_t kFragmentRunes = 100;

// A colon line that hands over to a list.
struct Handoff {
  std::int64_t offset;
  // Views into the scanned text, so a Handoff must not outlive the ScanText it came from.
  std::string_view line;  // right blanks and tabs removed, colon kept
};

// Whether line k, a prose line ending in a colon with at least three words
// before it, is followed by a list item, at most one blank line between.
bool IsHandoff(const std::vector<textutil::Line>& lines, std::size_t k, std::string_view colon_line) {
  std::string_view raw = lines[k].Text;
  // Checks the untrimmed line, so indented headings and list items are excluded as well.
  if (regex::Contains(*kHeading, raw) || regex::Contains(*kListItemWithContent, raw)) return false;
  // The colon is dropped before counting words, so "Die Gründe:" has two words and fails.
  std::string_view before_colon = colon_line.substr(0, colon_line.size() - 1);
  if (textutil::CountFields(before_colon) < kMinWords) return false;
  // Looks at most two lines ahead and skips one blank line. The first non-blank line decides, so a
  // page marker or plain text there fails. With two blank lines the loop ends and the function
  // returns false.
  for (std::size_t next = k + 1; next < lines.size() && next <= k + 2; ++next) {
    if (unicode::TrimSpace(lines[next].Text).empty()) continue;
    return regex::Contains(*kListItemWithContent, lines[next].Text);
  }
  return false;
}

std::vector<Handoff> FindHandoffs(const textutil::ScanText& text) {
  const std::vector<textutil::Line>& lines = text.lines();
  std::vector<Handoff> handoffs;
  bool in_fence = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Any fence line flips the state, whatever its run or character.
    if (regex::Contains(*kFence, lines[k].Text)) {
      in_fence = !in_fence;
      continue;
    }
    if (in_fence) continue;
    // Only blanks and tabs are trimmed, so a line ending in ":\r" does not end in a colon and is
    // skipped.
    std::string_view colon_line = textutil::TrimRightBlanks(lines[k].Text);
    if (!colon_line.ends_with(':')) continue;
    if (IsHandoff(lines, k, colon_line)) handoffs.push_back({lines[k].Offset, colon_line});
  }
  return handoffs;
}

}  // namespace

std::string_view ColonBulletCascade::ID() const { return "colon-bullet-cascade"; }
std::string_view ColonBulletCascade::Name() const { return "Colon-Bullet Cascade Detection"; }
std::string_view ColonBulletCascade::Description() const {
  return "Detects repeated prose-line-ending-in-colon followed by a bullet list — an AI exposition default";
}
std::vector<std::string> ColonBulletCascade::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> ColonBulletCascade::Scan(const Context&, const textutil::ScanText& text) const {
  const std::vector<Handoff> handoffs = FindHandoffs(text);
  if (handoffs.size() < kMinHandoffs) return std::vector<scanner::Finding>{};
  // The count becomes the format argument and the confidence input, so every finding in the
  // document reports the same total.
  const auto total = static_cast<std::int64_t>(handoffs.size());
  const std::vector<format::Arg> args = {total};
  const std::string description = format::Sprintf(
      "Colon-bullet handoff found — %d such structures in this document; AI models default to this exposition "
      "shape",
      args);
  // The tests pin this: 3 to 4 hand-offs are low, 5 to 7 medium, 8 or more high.
  const scanner::Confidence confidence = textutil::CountConfidence(total, 5, 8);
  std::vector<scanner::Finding> findings;
  for (const Handoff& h : handoffs) {
    findings.push_back(textutil::NewFinding(text, 200,
                                            {.ScannerID = "colon-bullet-cascade",
                                             .RuleID = "colon-bullet-cascade",
                                             .Description = description,
                                             .Confidence = confidence,
                                             .TextFragment = textutil::CutRunes(h.line, kFragmentRunes),
                                             .Offset = h.offset,
                                             .Length = static_cast<std::int64_t>(h.line.size()),
                                             .DescriptionArgs = args}));
  }
  return findings;
}

}  // namespace korvane::rules::common
