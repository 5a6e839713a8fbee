#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_H_

#include <string_view>
#include <vector>

#include "internal/scanner/rules/german/german_scanner.h"

namespace korvane::rules::german {

// `german`: the ASCII digraphs ae, oe and ue written where a known German
// word needs ä, ö or ü. A digraph in any other word (a name, a loan word)
// is not reported.
class German final : public GermanScanner {
 public:
  std::string_view ID() const override;
  std::string_view Name() const override;
  std::string_view Description() const override;
  StatusOr<std::vector<scanner::Finding>> Scan(const Context& ctx, const textutil::ScanText& text) const override;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_GERMAN_H_
