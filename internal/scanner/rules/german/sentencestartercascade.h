#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SENTENCESTARTERCASCADE_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SENTENCESTARTERCASCADE_H_

#include <string_view>

#include "internal/scanner/rules/german/german_scanner.h"

namespace korvane::rules::german {

// `sentence-starter-cascade`: formal connectors at the start of a line or sentence: additive, causal, concluding,
// adversative.
class SentenceStarterCascade final : public PatternScanner {
 public:
  std::string_view Name() const override;
  std::string_view Description() const override;

 protected:
  const textutil::PatternRule& Rule() const override;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SENTENCESTARTERCASCADE_H_
