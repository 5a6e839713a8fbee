#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_SCANNER_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_SCANNER_H_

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
// its Scan gives ScanPatterns of the text, never an error. The rule's
// pattern set compiles ahead or when its first scan uses it.
class PatternScanner : public GermanScanner {
 public:
  std::string_view ID() const final { return Rule().ScannerID; }
  StatusOr<std::vector<scanner::Finding>> Scan(const Context& ctx, const textutil::ScanText& text) const final;
  void CompilePatterns() const final;

 protected:
  virtual const textutil::PatternRule& Rule() const = 0;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_SCANNER_H_
