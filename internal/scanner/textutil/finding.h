#ifndef KORVANE_INTERNAL_SCANNER_TEXTUTIL_FINDING_H_
#define KORVANE_INTERNAL_SCANNER_TEXTUTIL_FINDING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/format/format.h"
#include "internal/scanner/scanner.h"
#include "internal/scanner/textutil/scan_text.h"

namespace korvane::textutil {

// What a rule decides about one hit; NewFinding derives the rest.
struct FindingParts {
  scanner::StaticText ScannerID;
  scanner::StaticText RuleID;
  std::string Description;
  scanner::Confidence Confidence = scanner::Confidence::kLow;
  std::string TextFragment;
  std::int64_t Offset = 0;
  std::int64_t Length = 0;
  std::vector<format::Arg> DescriptionArgs = {};
  scanner::StaticText DescriptionKey = {};  // empty: the RuleID
};

// The finding of a hit in `text`, with the context window of
// `context_half_width` bytes around its Offset (ContextWindow), which
// shares the text's bytes.
scanner::Finding NewFinding(const ScanText& text, std::int64_t context_half_width, FindingParts parts);

}  // namespace korvane::textutil

#endif  // KORVANE_INTERNAL_SCANNER_TEXTUTIL_FINDING_H_
