/*
 * Reports each mathematical minus sign (U+2212) outside code as a medium-confidence finding. It
 * passes a one-row character table to ScanRunesOutsideCode, which does the search.
 */
#include "internal/scanner/rules/common/minussign.h"

#include "internal/scanner/rules/common/character_scan.h"

namespace korvane::rules::common {
namespace {

using scanner::Confidence;

// A single row, so the scan looks for this one character only.
constexpr textutil::RuneRule kTable[] = {
    {U'\u2212', "minus-sign", "minus-sign",
     "Mathematical minus sign (−, U+2212) found — AI models produce this instead of the regular "
     "hyphen-minus (-)",
     Confidence::kMedium},
};

}  // namespace

std::string_view MinusSign::ID() const { return "minus-sign"; }
std::string_view MinusSign::Name() const { return "Minus Sign Detection"; }
std::string_view MinusSign::Description() const {
  return "Detects mathematical minus signs (−) — AI models use these instead of regular hyphens";
}
std::vector<std::string> MinusSign::Languages() const { return {}; }

// The context argument is not used; the result depends only on the text.
StatusOr<std::vector<scanner::Finding>> MinusSign::Scan(const Context&, const textutil::ScanText& text) const {
  return ScanRunesOutsideCode(text, kTable);
}

}  // namespace korvane::rules::common
