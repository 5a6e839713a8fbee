/*
 * Declares the hedging-stack scanner, a final PatternScanner that adds only a name, a description
 * and a protected Rule() override, which carries the patterns and limits.
 */
#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_HEDGINGSTACK_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_HEDGINGSTACK_H_

#include <string_view>

#include "internal/scanner/rules/german/german_scanner.h"

namespace korvane::rules::german {

// `hedging-stack`: hedging adverbs and hedged modal verbs.
class HedgingStack final : public PatternScanner {
 public:
  std::string_view Name() const override;
  std::string_view Description() const override;

 protected:
  const textutil::PatternRule& Rule() const override;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_HEDGINGSTACK_H_
