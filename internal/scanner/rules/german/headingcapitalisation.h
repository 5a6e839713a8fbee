#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_HEADINGCAPITALISATION_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_HEADINGCAPITALISATION_H_

#include <string_view>
#include <vector>

#include "internal/scanner/rules/german/german_scanner.h"

namespace korvane::rules::german {

// `heading-capitalisation-english-style`: Markdown headings in English title
// case, where a German function word after the first word is capitalised.
class HeadingCapitalisation final : public GermanScanner {
 public:
  std::string_view ID() const override;
  std::string_view Name() const override;
  std::string_view Description() const override;
  StatusOr<std::vector<scanner::Finding>> Scan(const Context& ctx, const textutil::ScanText& text) const override;
};

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_HEADINGCAPITALISATION_H_
