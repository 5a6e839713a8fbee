/*
 * Reports each non-breaking space (U+00A0) outside code as a medium-confidence finding. It passes
 * a one-row character table to ScanRunesOutsideCode, which does the search.
 */
#include "internal/scanner/rules/common/nonbreakingspace.h"

#include "internal/scanner/rules/common/character_scan.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;

// A single row, so the scan looks for this one character only.
constexpr textutil::RuneRule kTable[] = {
    {U'\u00A0', "non-breaking-space", "non-breaking-space",
     "Non-breaking space (U+00A0) found — AI models insert non-breaking spaces where students use "
     "regular spaces",
     Confidence::kMedium},
};

}  // namespace

std::string_view NonBreakingSpace::ID() const { return "non-breaking-space"; }
std::string_view NonBreakingSpace::Name() const { return "Non-Breaking Space Detection"; }
std::string_view NonBreakingSpace::Description() const {
  return "Detects non-breaking spaces (U+00A0) — AI models insert these where students use regular spaces";
}
std::vector<std::string> NonBreakingSpace::Languages() const { return {}; }

// The context argument is not used; the result depends only on the text.
StatusOr<std::vector<scanner::Finding>> NonBreakingSpace::Scan(const Context&, const textutil::ScanText& text) const {
  return ScanRunesOutsideCode(text, kTable);
}

}  // namespace korvane::rules::common
