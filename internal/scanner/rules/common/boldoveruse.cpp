/*
 * Reports prose paragraphs that contain many Markdown bold spans. ExtractParagraphs turns the scan
 * text's lines into runs of consecutive prose lines; blank lines and structural lines (headings,
 * list items, table rows, rules, page markers) end a run and are never part of one. Scan counts
 * "**…**" spans in each paragraph and emits one finding per paragraph with at least kMinSpans of
 * them. The finding is located at the first span, and its fragment is built from the first few
 * spans. Paragraphs whose start lies in a code span are skipped.
 */
#include "internal/scanner/rules/common/boldoveruse.h"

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

const regex::Pattern kHeading(R"(^#{1,6}\s+)");
// A bullet "-", "*" or "+", or digits followed by "." or ")", then white space.
const regex::Pattern kListItem(R"(^\s*(?:[-*+]\s+|\d+[.)]\s+))");
const regex::Pattern kTableRow(R"(^\s*\|.*\|\s*$)");
// Three or more of "-", "*" and "_" in any mix, such as "***" or "-_-".
const regex::Pattern kRule(R"(^\s*(?:[-*_]){3,}\s*$)");
// The content must begin with a character that is neither white space nor "*", and the lazy match
// ends at the first closing "**". So "**a** and **b**" yields two spans, and "** a**" yields none.
const regex::Pattern kBoldSpan(R"(\*\*([^\s*][^*]*?)\*\*)");

constexpr std::int64_t kMinSpans = 3;
constexpr std::size_t kFragmentSpans = 3;
// Each quoted span in the fragment is cut to at most 60 bytes.
constexpr std::size_t kSpanCut = 60;  // bytes

// Lines of the document text between blank and structural lines, joined
// with their line feeds, so the text is a slice of the document.
struct Paragraph {
  std::string_view text;
  std::int64_t startOffset;
};

// Headings, list items, table rows, rules and page markers are layout, not
// prose: their bold never counts and they end the paragraph before them.
bool IsStructuralLine(std::string_view trimmed) {
  return regex::Contains(*kHeading, trimmed) || regex::Contains(*kListItem, trimmed) ||
         regex::Contains(*kTableRow, trimmed) || regex::Contains(*kRule, trimmed) ||
         regex::Contains(textutil::PageMarkerLinePattern(), trimmed);
}

std::vector<Paragraph> ExtractParagraphs(const textutil::ScanText& scan_text) {
  const std::string_view text = scan_text;
  std::vector<Paragraph> paragraphs;
  std::int64_t start = -1;
  std::int64_t end = 0;
  // Emits the open paragraph, if any, as the slice from its first line's start to `end`, then
  // marks no paragraph open.
  auto close = [&] {
    if (start < 0) return;
    paragraphs.push_back({text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), start});
    start = -1;
  };
  for (const textutil::Line& line : scan_text.lines()) {
    std::string_view trimmed = unicode::TrimSpace(line.Text);
    if (trimmed.empty() || IsStructuralLine(trimmed)) {
      close();
      continue;
    }
    if (start < 0) start = line.Offset;
    // `end` moves to the end of each prose line's text. The slice therefore spans the inner line
    // feeds but stops at the last line's text.
    end = line.Offset + static_cast<std::int64_t>(line.Text.size());
  }
  // Closes a paragraph that runs to the end of the document.
  close();
  return paragraphs;
}

std::string BuildBoldFragment(std::string_view paragraph, const std::vector<regex::Match>& spans) {
  std::string fragment;
  // At most three spans, joined by ", ". With five spans the fragment reads "A, B, C, (+2 more)".
  for (std::size_t i = 0; i < spans.size() && i < kFragmentSpans; ++i) {
    if (i > 0) fragment += ", ";
    fragment += textutil::CutBytesWhole(spans[i].Text(paragraph), kSpanCut);
  }
  if (spans.size() > kFragmentSpans) {
    const format::Arg more[] = {static_cast<std::int64_t>(spans.size() - kFragmentSpans)};
    fragment += ", " + format::Sprintf("(+%d more)", more);
  }
  return fragment;
}

}  // namespace

std::string_view BoldOveruse::ID() const { return "bold-overuse"; }
std::string_view BoldOveruse::Name() const { return "Bold Overuse Detection"; }
std::string_view BoldOveruse::Description() const {
  return "Detects excessive bold formatting in prose — a common AI writing pattern";
}
std::vector<std::string> BoldOveruse::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> BoldOveruse::Scan(const Context&, const textutil::ScanText& text) const {
  const textutil::SpanSet& code = text.code_spans();
  std::vector<scanner::Finding> findings;
  for (const Paragraph& p : ExtractParagraphs(text)) {
    // Only the paragraph's first byte is tested against the code spans.
    if (code.Contains(p.startOffset)) continue;
    std::vector<regex::Match> spans = regex::FindAll(*kBoldSpan, p.text);
    const auto n = static_cast<std::int64_t>(spans.size());
    if (n < kMinSpans) continue;
    // The span's start is relative to the paragraph slice. Adding startOffset makes it a document
    // offset.
    const std::int64_t offset = p.startOffset + spans[0].start();
    // The count is kept both for the English description and as DescriptionArgs.
    std::vector<format::Arg> args = {n};
    std::string description = format::Sprintf(
        "Paragraph contains %d bold-formatted spans — AI models over-apply bold to emphasise key terms", args);
    findings.push_back(textutil::NewFinding(text, 200,
                                            {.ScannerID = "bold-overuse",
                                             .RuleID = "bold-overuse",
                                             .Description = std::move(description),
                                             .Confidence = textutil::CountConfidence(n, 5, 7),
                                             .TextFragment = BuildBoldFragment(p.text, spans),
                                             .Offset = offset,
                                             .Length = spans[0].end() - spans[0].start(),
                                             .DescriptionArgs = std::move(args)}));
  }
  return findings;
}

}  // namespace korvane::rules::common
