/*
 * Reports chat-assistant opener and closer formulas, English and German, such as "Certainly! Here
 * is" or "Hope this helps". FindFormulas searches the text with bold markers removed, maps each
 * match back to document offsets and marks matches near either end. MdsDedupe sorts the matches
 * and drops overlaps. Scan turns each remaining match into a finding. All findings share one
 * confidence: high when two or more matches remain or any one is near a boundary, medium
 * otherwise.
 */
#include "internal/scanner/rules/common/metadisclaimersignature.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "internal/platform/regex/pattern_set.h"
#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {
namespace {

// Opener and closer formulas, English and German. The class "['']" holds
// the ASCII apostrophe only.
const regex::Pattern kFormulas[] = {
    R"((?i)\b(certainly|sure|of course|absolutely|great question)[!,.]\s+(here\s+is|here['']s|below\s+is|here\s+are)\b)",
    R"((?i)\b(natürlich|naturlich|gerne|klar|selbstverständlich|selbstverstaendlich)[!,.]\s+(hier\s+(ist|findest|sind|kommt|ein)))",
    R"((?i)\b(i\s+hope\s+(this|it)\s+helps|hope\s+(this|it)\s+helps|happy\s+to\s+help)\b)",
    R"((?i)\bich\s+hoffe[,]?\s+(das|dies|es)\s+(hilft|ist\s+hilfreich|war\s+hilfreich)\b)",
    R"((?i)\b(let\s+me\s+know\s+if|feel\s+free\s+to\s+ask|don['']t\s+hesitate\s+to\s+ask)\b)",
    R"((?i)\b(lass\s+(mich|es\s+mich)\s+wissen|zögere\s+nicht|zoegere\s+nicht|scheue\s+dich\s+nicht)\b)",
    R"((?i)\b(bei\s+(weiteren\s+)?fragen|falls\s+(du|sie|ihr)\s+(weitere\s+)?fragen)\b)",
    R"((?i)\bif\s+you\s+have\s+any\s+(further\s+|more\s+)?questions\b)",
    R"((?i)\bas\s+an\s+ai\s+(language\s+)?(model|assistant)\b)",
    R"((?i)\bals\s+(eine\s+)?ki[-\s]?(sprachmodell|modell|assistent(in)?)\b)",
};

// A pasted answer keeps its opener and closer near the document's ends.
constexpr std::int64_t kBoundaryBytes = 300;

// Which formulas a text holds at all, in one pass; only those are searched
// for one by one.
const regex::PatternSet& AnyFormula() {
  // Built once on first use. The sources go in kFormulas order, so entry i of Matching refers to
  // kFormulas[i].
  static const regex::PatternSet any = [] {
    std::vector<std::string_view> sources;
    for (const regex::Pattern& formula : kFormulas) sources.push_back(formula.source());
    return regex::PatternSet(sources);
  }();
  return any;
}

// One formula match, located in the document text rather than in the bold-stripped copy the
// patterns search.
struct MdsMatch {
  std::int64_t original;  // start in the document text
  std::int64_t length;    // in the document text, bold markers included
  bool boundary;          // near the start or the end of the text
};

// Returns matches grouped by pattern and in text order within each pattern; MdsDedupe puts them in
// text order.
std::vector<MdsMatch> FindFormulas(const textutil::ScanText& text) {
  const textutil::BoldStripped& stripped = text.bold_stripped();
  const auto size = static_cast<std::int64_t>(text.view().size());
  std::vector<MdsMatch> matches;
  // A pattern with no match anywhere is skipped, so its FindAll never runs.
  const std::vector<bool> occurs = AnyFormula().Matching(stripped.Text);
  for (std::size_t i = 0; i < std::size(kFormulas); ++i) {
    if (!occurs[i]) continue;
    for (const regex::Match& m : regex::FindAll(*kFormulas[i], stripped.Text)) {
      // Maps stripped offsets back to the document. As the bold-marker test shows, a match after
      // an opening "**" starts past it, and a closing "**" inside the match is counted in the
      // length.
      std::int64_t start = stripped.OriginalOffset(m.start());
      std::int64_t end = stripped.OriginalOffset(m.end());
      // Empty or out-of-range mappings are dropped, which keeps the later substr within the text.
      if (start >= end || end > size) continue;
      // Near means the match starts within the first 300 bytes or ends within the last 300. For a
      // 613-byte text with a match at 300..313, neither holds (313 leaves 300 bytes), so boundary
      // is false.
      matches.push_back({start, end - start, start < kBoundaryBytes || size - end < kBoundaryBytes});
    }
  }
  return matches;
}

// Of overlapping formulas the one that starts first wins; at equal starts
// the earlier pattern (the stable sort keeps the order of finding).
void MdsDedupe(std::vector<MdsMatch>& matches) {
  // Sorts by start only; ties keep their finding order, so the earlier pattern wins.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const MdsMatch& a, const MdsMatch& b) { return a.original < b.original; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    // A match that starts before the last kept one ends is dropped. Checking only the last kept
    // match is enough because kept matches never overlap, so the last one ends furthest right.
    if (kept > 0 && matches[i].original < matches[kept - 1].original + matches[kept - 1].length) continue;
    matches[kept++] = matches[i];
  }
  matches.resize(kept);
}

}  // namespace

std::string_view MetaDisclaimerSignature::ID() const { return "meta-disclaimer-signature"; }
std::string_view MetaDisclaimerSignature::Name() const { return "AI Meta-Disclaimer Signature Detection"; }
std::string_view MetaDisclaimerSignature::Description() const {
  return "Detects AI assistant opener/closer signatures such as \"Certainly! Here is...\" or \"Hope this helps\"";
}
std::vector<std::string> MetaDisclaimerSignature::Languages() const { return {}; }

// Forces the shared pattern set to be built before the first scan.
void MetaDisclaimerSignature::CompilePatterns() const { AnyFormula(); }

StatusOr<std::vector<scanner::Finding>> MetaDisclaimerSignature::Scan(const Context&,
                                                                      const textutil::ScanText& text) const {
  std::vector<MdsMatch> matches = FindFormulas(text);
  MdsDedupe(matches);
  // Decided once after dedupe, so a single boundary match or a second match raises every finding
  // in the text.
  const bool high =
      matches.size() >= 2 || std::any_of(matches.begin(), matches.end(), [](const MdsMatch& m) { return m.boundary; });
  std::vector<scanner::Finding> findings;
  for (const MdsMatch& m : matches) {
    // Cut from the document text, so bold markers inside the match stay in the fragment.
    std::string_view fragment =
        text.view().substr(static_cast<std::size_t>(m.original), static_cast<std::size_t>(m.length));
    // The fragment is trimmed of surrounding white space and then cut to 120 characters.
    findings.push_back(
        textutil::NewFinding(text, 200,
                             {.ScannerID = "meta-disclaimer-signature",
                              .RuleID = "meta-disclaimer-signature",
                              .Description = "AI meta-disclaimer signature found — opener/closer boilerplate "
                                             "that chat assistants produce around responses",
                              .Confidence = high ? scanner::Confidence::kHigh : scanner::Confidence::kMedium,
                              .TextFragment = textutil::CutRunes(unicode::TrimSpace(fragment), 120),
                              .Offset = m.original,
                              .Length = m.length}));
  }
  return findings;
}

}  // namespace korvane::rules::common
