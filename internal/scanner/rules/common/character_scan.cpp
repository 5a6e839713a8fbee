/*
 * Runs ScanRunes over a rune table but rejects every occurrence inside the text's code spans
 * before any extra `accept` test.
 */
#include "internal/scanner/rules/common/character_scan.h"

#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {

std::vector<scanner::Finding> ScanRunesOutsideCode(const textutil::ScanText& text,
                                                   std::span<const textutil::RuneRule> table,
                                                   const textutil::RuneAccept& accept) {
  const textutil::SpanSet& code = text.code_spans();
  return textutil::ScanRunes(text, table, [&](std::string_view t, std::int64_t offset, char32_t rune) {
    // The code-span check runs first, so `accept` never sees offsets inside code; a null `accept`
    // accepts everything else.
    if (code.Contains(offset)) return false;
    return !accept || accept(t, offset, rune);
  });
}

}  // namespace korvane::rules::common
