/*
 * Declares the superficial-analysis scanner, which gets all its scanning from PatternScanner and
 * adds only its name, description and rule.
 */
#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SUPERFICIALANALYSIS_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SUPERFICIALANALYSIS_H_

#include <string_view>

#include "internal/scanner/rules/german/german_scanner.h"

namespace korvane::rules::german {

// `superficial-analysis`: hollow analytical clauses, mostly relative clauses with "was".
class SuperficialAnalysis final : public PatternScanner {
 public:
  std::string_view Name() const override;
  std::string_view Description() const override;

 protected:
  // Gives the base the rule it scans with; the .cpp returns a static, so the reference stays valid
  // after the call.
  const textutil::PatternRule& Rule() const override;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_SUPERFICIALANALYSIS_H_
