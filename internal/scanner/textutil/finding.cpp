/*
 * Fills a scanner::Finding from what a rule decided. Its IDs and description key refer to static
 * text without owning it, and its context is a window of the scanned text that shares those bytes.
 * The page and heading fields stay at their defaults.
 */
#include "internal/scanner/textutil/finding.h"

#include <utility>

#include "internal/scanner/textutil/textutil.h"

namespace korvane::textutil {

scanner::Finding NewFinding(const ScanText& text, std::int64_t context_half_width, FindingParts parts) {
  scanner::Finding f;
  f.ScannerID = scanner::SharedString::Static(parts.ScannerID);
  f.RuleID = scanner::SharedString::Static(parts.RuleID);
  f.Description = std::move(parts.Description);
  f.Confidence = parts.Confidence;
  f.TextFragment = std::move(parts.TextFragment);
  f.Context = text.Part(ContextWindow(text, parts.Offset, context_half_width));
  f.Offset = parts.Offset;
  f.Length = parts.Length;
  f.DescriptionKey = parts.DescriptionKey.empty() ? f.RuleID : scanner::SharedString::Static(parts.DescriptionKey);
  f.DescriptionArgs = std::move(parts.DescriptionArgs);
  return f;
}

}  // namespace korvane::textutil
