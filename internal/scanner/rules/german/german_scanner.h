#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_SCANNER_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_SCANNER_H_

#include <re2/re2.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "internal/scanner/scanner.h"
#include "internal/scanner/textutil/scan.h"

namespace korvane::rules::german {

// A rule that serves German documents ("deu") only.
class GermanScanner : public scanner::Scanner {
 public:
  std::vector<std::string> Languages() const final { return {"deu"}; }
};

// A rule that is one fixed pattern scan: its ID is the rule's ScannerID and
// its Scan gives ScanPatterns of the text, never an error.
class PatternScanner : public GermanScanner {
 public:
  std::string_view ID() const final { return Rule().ScannerID; }
  Result<std::vector<scanner::Finding>> Scan(const Context& ctx, std::string_view text) const final;

 protected:
  virtual const textutil::PatternRule& Rule() const = 0;
};

// A PatternRule that owns the patterns it points to, compiled once in
// the given order; keep it in a function-local static.
class CompiledPatternRule {
 public:
  CompiledPatternRule(textutil::PatternRule settings, std::initializer_list<std::string_view> patterns);

  const textutil::PatternRule& rule() const { return rule_; }

 private:
  std::vector<std::unique_ptr<const RE2>> compiled_;
  textutil::PatternRule rule_;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_SCANNER_H_
