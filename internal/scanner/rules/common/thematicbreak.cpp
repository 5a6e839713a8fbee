/*
 * Reports markdown thematic breaks, which are lines of three or more "-", "*" or "_". The YAML
 * front matter delimiters and dash lines that underline a setext heading are left out. Scan trims
 * every line once through TrimmedLines and finds the front matter. It then checks each line in
 * turn. A break with a heading among the next three lines gets high confidence and its own
 * description key, and any other break gets medium.
 */
#include "internal/scanner/rules/common/thematicbreak.h"

#include <cstdint>

#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/page_markers.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {
namespace {

// Spaces may sit between the dashes, so "- - -" matches. This pattern alone decides setext
// underlines, which asterisks and underscores never form.
const regex::Pattern kDashBreak(R"(^\s*-[\s-]*-[\s-]*-[\s-]*$)");
// White space must follow the hashes, so "##Abschnitt" is no heading.
const regex::Pattern kHeadingStart(R"(^#{1,6}\s+)");
const regex::Pattern kAsterisks(R"(^\s*\*[\s*]*\*[\s*]*\*[\s*]*$)");
const regex::Pattern kUnderscores(R"(^\s*_[\s_]*_[\s_]*_[\s_]*$)");

// Counts every line after the break, blank and marker lines included: a heading four lines below
// is out of reach.
constexpr std::size_t kHeadingLookahead = 3;

bool IsPageMarkerLine(std::string_view trimmed) { return regex::Contains(textutil::PageMarkerLinePattern(), trimmed); }

// Three or more of one of "-", "*", "_", with only white space around them.
bool IsThematicBreak(std::string_view trimmed) {
  return !trimmed.empty() && (regex::Contains(*kDashBreak, trimmed) || regex::Contains(*kAsterisks, trimmed) ||
                              regex::Contains(*kUnderscores, trimmed));
}

struct FrontMatter {
  // -1 marks "none"; no line index equals it, so the checks in Scan never skip a line when there
  // is no front matter.
  std::int64_t open = -1;
  std::int64_t close = -1;
};

// YAML front matter: the first non-blank line is "---", closed by the next
// "---" or "..." line; without a closing line there is none.
FrontMatter DetectYAMLFrontmatter(const std::vector<std::string_view>& trimmed) {
  std::size_t i = 0;
  while (i < trimmed.size() && trimmed[i].empty()) ++i;
  // The opener must be exactly "---", so "----" opens no front matter.
  if (i == trimmed.size() || trimmed[i] != "---") return {};
  for (std::size_t j = i + 1; j < trimmed.size(); ++j) {
    // The first closing line ends the front matter; breaks between the delimiters, such as "***",
    // are still reported.
    if (trimmed[j] == "---" || trimmed[j] == "...") {
      return {static_cast<std::int64_t>(i), static_cast<std::int64_t>(j)};
    }
  }
  return {};
}

// The text's lines in trimmed form, and which of them are headings: a
// heading-shaped line in a fenced code block is code, such as a prompt.
class TrimmedLines {
 public:
  // The trimmed views point into the text's lines, so a TrimmedLines must not outlive the ScanText
  // it was built from.
  explicit TrimmedLines(const textutil::ScanText& text) : text_(text) {
    trimmed_.reserve(text.lines().size());
    for (const textutil::Line& line : text.lines()) trimmed_.push_back(unicode::TrimSpace(line.Text));
  }
  const std::vector<std::string_view>& trimmed() const { return trimmed_; }
  bool IsHeading(std::size_t i) const {
    // A "# ..." line in a fenced block, such as a shell prompt, is code and never a heading.
    return regex::Contains(*kHeadingStart, trimmed_[i]) && !text_.InFencedBlock(text_.lines()[i].Offset);
  }

 private:
  const textutil::ScanText& text_;
  std::vector<std::string_view> trimmed_;
};

// A dash line right under a text line and before a blank line (or the end)
// makes that text a heading rather than a rule.
bool IsSetextUnderline(const TrimmedLines& lines, std::size_t i) {
  const std::vector<std::string_view>& trimmed = lines.trimmed();
  if (!regex::Contains(*kDashBreak, trimmed[i]) || i == 0) return false;
  std::string_view above = trimmed[i - 1];
  // The line above must be plain text: not blank, a heading, another break or a page marker. For
  // example, under "# Titel" the dashes are a break.
  if (above.empty() || lines.IsHeading(i - 1) || IsThematicBreak(above) || IsPageMarkerLine(above)) return false;
  // "Titel\n---\nText" is reported because text follows the dashes directly.
  return i + 1 == trimmed.size() || trimmed[i + 1].empty();
}

bool FollowedByHeading(const TrimmedLines& lines, std::size_t i) {
  const std::vector<std::string_view>& trimmed = lines.trimmed();
  for (std::size_t j = i + 1; j < trimmed.size() && j <= i + kHeadingLookahead; ++j) {
    if (trimmed[j].empty() || IsPageMarkerLine(trimmed[j])) continue;
    // The first line that is neither blank nor a page marker decides, so text before the heading
    // makes the result false.
    return lines.IsHeading(j);
  }
  return false;
}

}  // namespace

std::string_view ThematicBreak::ID() const { return "thematic-break"; }
std::string_view ThematicBreak::Name() const { return "Thematic Break Detection"; }
std::string_view ThematicBreak::Description() const {
  return "Detects markdown thematic breaks (---/***/___) — a ChatGPT formatting artifact";
}
std::vector<std::string> ThematicBreak::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> ThematicBreak::Scan(const Context&, const textutil::ScanText& text) const {
  const std::vector<textutil::Line>& lines = text.lines();
  const TrimmedLines trimmed_lines(text);
  const std::vector<std::string_view>& trimmed = trimmed_lines.trimmed();
  const FrontMatter front = DetectYAMLFrontmatter(trimmed);
  std::vector<scanner::Finding> findings;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    // The front matter delimiters themselves are never reported.
    if (index == front.open || index == front.close) continue;
    if (!IsThematicBreak(trimmed[i]) || IsSetextUnderline(trimmed_lines, i)) continue;
    // Picks the description, confidence and description key together, so the three always agree.
    const bool before_heading = FollowedByHeading(trimmed_lines, i);
    findings.push_back(textutil::NewFinding(
        text, 200,
        {.ScannerID = "thematic-break",
         .RuleID = "thematic-break",
         .Description = before_heading
                            ? "Thematic break before heading — ChatGPT frequently inserts horizontal rules between "
                              "sections"
                            : "Markdown thematic break found — students rarely use horizontal rules in documents",
         .Confidence = before_heading ? scanner::Confidence::kHigh : scanner::Confidence::kMedium,
         .TextFragment = std::string(trimmed[i]),
         .Offset = lines[i].Offset,
         .Length = static_cast<std::int64_t>(lines[i].Text.size()),
         .DescriptionKey =
             before_heading ? scanner::StaticText("thematic-break-heading") : scanner::StaticText("thematic-break")}));
  }
  return findings;
}

}  // namespace korvane::rules::common
