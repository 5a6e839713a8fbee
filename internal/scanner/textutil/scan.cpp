/*
 * Runs the two table-driven scans. ScanRunes finds each row's character by a byte search and an
 * optional filter. ScanPatterns searches the bold-stripped text and keeps one match per start
 * outside code spans. It then scores the count or density against the rule's thresholds and maps
 * each match back to original offsets before building findings.
 */
#include "internal/scanner/textutil/scan.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "internal/platform/regex/pattern_set.h"
#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::textutil {
namespace {

// Context half-widths in bytes for rune and pattern findings.
constexpr std::int64_t kRuneContext = 120;
constexpr std::int64_t kPatternContext = 200;
constexpr std::size_t kMaxFragment = 100;

struct PatMatch {
  std::int64_t offset;  // in the bold-stripped text
  std::int64_t matchLen;
  std::string_view matched;
};

// Matches of every pattern, one per start (the earlier pattern wins a
// start); a match that starts in a code span neither counts nor reserves.
// One pass of the rule's pattern set first tells which patterns match at
// all: most match nowhere, and each search is a pass over the whole text.
std::vector<PatMatch> AcceptedMatches(const BoldStripped& stripped, const PatternRule& rule, const SpanSet* code) {
  std::vector<PatMatch> accepted;
  std::unordered_set<std::int64_t> starts;
  // One flag per pattern, in the order of rule.Patterns.
  const std::vector<bool> occurs = regex::SetOf(rule.Patterns).Matching(stripped.Text);
  for (std::size_t i = 0; i < rule.Patterns.size(); ++i) {
    if (!occurs[i]) continue;
    for (const regex::Match& m : regex::FindAll(*rule.Patterns[i], stripped.Text)) {
      // starts is keyed by the stripped offset, so two patterns hitting one start yield one
      // finding, whatever their lengths.
      if (starts.contains(m.start())) continue;
      // The start is mapped back before the code-span test, since the spans are tested in original
      // offsets; a skipped match leaves its start free for later patterns.
      if (code != nullptr && code->Contains(stripped.OriginalOffset(m.start()))) continue;
      starts.insert(m.start());
      accepted.push_back({m.start(), m.end() - m.start(), m.Text(stripped.Text)});
    }
  }
  return accepted;
}

// The score of n accepted matches in `text`, or none when the rule does
// not fire.
std::optional<std::int64_t> Score(std::int64_t n, const ScanText& text, const PatternRule& rule) {
  if (n < rule.MinMatches) return std::nullopt;
  if (!rule.PerThousandWords) return n;
  std::int64_t words = text.stripped_word_count();
  // A text with no words never fires in density mode, even though the max below would keep the
  // divisor at 1000.
  if (words == 0) return std::nullopt;
  // Texts under 1000 words are scored as if they had 1000, so 3 matches in 400 words give 3.0, and
  // in 6000 words 0.5.
  double density = static_cast<double>(n) * 1000.0 / static_cast<double>(std::max<std::int64_t>(words, 1000));
  if (density < static_cast<double>(rule.MinMatches)) return std::nullopt;
  // Truncates toward zero: a density of 2.7 scores 2.
  return static_cast<std::int64_t>(density);
}

// Cuts on a character boundary, so a long match never ends in half a character: at most 100 bytes
// plus "...".
std::string Fragment(std::string_view matched) { return CutBytesWhole(matched, kMaxFragment); }

}  // namespace

std::vector<scanner::Finding> ScanRunes(const ScanText& text, std::span<const RuneRule> table,
                                        const RuneAccept& accept) {
  const std::string_view bytes = text;
  std::vector<scanner::Finding> out;
  for (const RuneRule& row : table) {
    const std::string needle = unicode::EncodeRune(row.Rune);
    // Each search resumes after the previous hit, so occurrences never overlap.
    for (std::size_t at = bytes.find(needle); at != std::string_view::npos;
         at = bytes.find(needle, at + needle.size())) {
      auto offset = static_cast<std::int64_t>(at);
      // A rejected occurrence is skipped; a null accept keeps all.
      if (accept && !accept(bytes, offset, row.Rune)) continue;
      out.push_back(NewFinding(text, kRuneContext,
                               {.ScannerID = row.ScannerID,
                                .RuleID = row.RuleID,
                                .Description = std::string(row.Description),
                                .Confidence = row.Confidence,
                                .TextFragment = needle,
                                .Offset = offset,
                                .Length = static_cast<std::int64_t>(needle.size())}));
    }
  }
  return out;
}

std::vector<scanner::Finding> ScanPatterns(const ScanText& text, const PatternRule& rule) {
  const BoldStripped& stripped = text.bold_stripped();
  const SpanSet* code = rule.SkipCodeSpans ? &text.code_spans() : nullptr;
  const std::vector<PatMatch> accepted = AcceptedMatches(stripped, rule, code);
  std::optional<std::int64_t> score = Score(static_cast<std::int64_t>(accepted.size()), text, rule);
  if (!score) return {};
  const scanner::Confidence confidence = CountConfidence(*score, rule.MediumThreshold, rule.HighThreshold);

  std::vector<scanner::Finding> out;
  out.reserve(accepted.size());
  for (const PatMatch& m : accepted) {
    // Start and end map back separately, so Length includes any bytes that stripping removed
    // inside the match.
    const std::int64_t offset = stripped.OriginalOffset(m.offset);
    out.push_back(NewFinding(text, kPatternContext,
                             {.ScannerID = rule.ScannerID,
                              .RuleID = rule.RuleID,
                              .Description = std::string(rule.Description),
                              .Confidence = confidence,
                              .TextFragment = Fragment(m.matched),
                              .Offset = offset,
                              .Length = stripped.OriginalOffset(m.offset + m.matchLen) - offset}));
  }
  return out;
}

void CompilePatterns(const PatternRule& rule) { regex::SetOf(rule.Patterns); }

}  // namespace korvane::textutil
