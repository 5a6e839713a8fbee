/*
 * Reports every em-dash outside code as a high-confidence finding. It does this by handing a
 * one-entry rune table to the shared outside-code rune scanner; the entry's two ids become the
 * finding's scanner id and description key.
 */
#include "internal/scanner/rules/common/emdash.h"

#include "internal/scanner/rules/common/character_scan.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;

constexpr textutil::RuneRule kTable[] = {
    {U'\u2014', "em-dash", "em-dash",
     "Em-dash (—) found — AI models use em-dashes where en-dashes (–) with spaces are standard", Confidence::kHigh},
};

}  // namespace

std::string_view EmDash::ID() const { return "em-dash"; }
std::string_view EmDash::Name() const { return "Em-Dash Detection"; }
std::string_view EmDash::Description() const {
  return "Detects em-dashes (—) — a strong indicator of AI-generated text";
}
std::vector<std::string> EmDash::Languages() const { return {}; }

// The context is ignored; a single dash is enough for a finding.
StatusOr<std::vector<scanner::Finding>> EmDash::Scan(const Context&, const textutil::ScanText& text) const {
  return ScanRunesOutsideCode(text, kTable);
}

}  // namespace korvane::rules::common
