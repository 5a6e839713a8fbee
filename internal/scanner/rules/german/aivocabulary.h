#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_AIVOCABULARY_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_AIVOCABULARY_H_

#include <string_view>
#include <vector>

#include "internal/scanner/rules/german/german_scanner.h"

namespace korvane::rules::german {

// `ai-vocabulary`: how densely a document uses the connectors, inflated
// phrases, pseudo-summaries and fashionable words of AI prose. At most one
// finding, at the earliest hit.
class AIVocabulary final : public GermanScanner {
 public:
  std::string_view ID() const override;
  std::string_view Name() const override;
  std::string_view Description() const override;
  StatusOr<std::vector<scanner::Finding>> Scan(const Context& ctx, const textutil::ScanText& text) const override;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_AIVOCABULARY_H_
