/*
 * Flags en-dashes set directly between two letters by handing one letter-dash-letter pattern to
 * the shared pattern scanner, whose match-count thresholds choose the confidence. A plain
 * substring search first skips texts that hold no en-dash at all.
 */
#include "internal/scanner/rules/common/endashwordjoin.h"

#include "internal/platform/regex/regex.h"
#include "internal/scanner/textutil/scan.h"
#include "internal/scanner/textutil/scan_text.h"

namespace korvane::rules::common {
namespace {

constexpr std::string_view kEnDash = "\u2013";
// Both sides must be letters, so digit ranges such as 1990–2000 and dashes with a space on either
// side never match.
const regex::Pattern kJoin[] = {R"(\p{L}\x{2013}\p{L})"};

// Built once, on first use. Raw counts decide, not a rate per thousand words: the tests show one
// match gives nothing, two or three give low, four or five medium and six high.
const textutil::PatternRule& Rule() {
  static const textutil::PatternRule rule{
      .ScannerID = "en-dash-word-join",
      .RuleID = "en-dash-word-join",
      .Description =
          "En-dash (–) joining two words without surrounding spaces — AI-typography habit; German "
          "uses hyphen-minus for compounds and spaced en-dash for ranges",
      .Patterns = kJoin,
      .MinMatches = 2,
      .MediumThreshold = 4,
      .HighThreshold = 6,
      .PerThousandWords = false,
      .SkipCodeSpans = true,
  };
  return rule;
}

}  // namespace

std::string_view EnDashWordJoin::ID() const { return "en-dash-word-join"; }
std::string_view EnDashWordJoin::Name() const { return "En-Dash Word-Join Detection"; }
std::string_view EnDashWordJoin::Description() const {
  return "Detects en-dashes (–) used to join words without spaces — an AI-typography habit";
}
std::vector<std::string> EnDashWordJoin::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> EnDashWordJoin::Scan(const Context&, const textutil::ScanText& text) const {
  // Without an en dash nothing can match; most texts have none, and the
  // pattern's letter classes are dear to compile.
  if (text.view().find(kEnDash) == std::string_view::npos) return {};
  return textutil::ScanPatterns(text, Rule());
}

}  // namespace korvane::rules::common
