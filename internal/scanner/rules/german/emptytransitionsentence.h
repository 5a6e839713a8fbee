/*
 * Declares the empty-transition-sentence scanner. It supplies only a name, a description and its
 * PatternRule, while ID, Scan and pattern compilation come as final overrides from PatternScanner.
 */
#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_EMPTYTRANSITIONSENTENCE_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_EMPTYTRANSITIONSENTENCE_H_

#include <string_view>

#include "internal/scanner/rules/german/german_scanner.h"

namespace korvane::rules::german {

// `empty-transition-sentence`: announcements of what comes next.
class EmptyTransitionSentence final : public PatternScanner {
 public:
  std::string_view Name() const override;
  std::string_view Description() const override;

 protected:
  // Must return a reference that lives as long as the scanner, because ID() hands out a view into
  // it.
  const textutil::PatternRule& Rule() const override;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_EMPTYTRANSITIONSENTENCE_H_
