#ifndef KORVANE_INTERNAL_SCANNER_RULES_SWISSGERMAN_SWISS_GERMAN_H_
#define KORVANE_INTERNAL_SCANNER_RULES_SWISSGERMAN_SWISS_GERMAN_H_

#include <string>
#include <string_view>
#include <vector>

#include "internal/scanner/registry.h"
#include "internal/scanner/scanner.h"

namespace korvane::rules::swissgerman {

// `swiss-german`: every Eszett and every German low or high double
// quotation mark, since Swiss Standard German writes "ss" and guillemets.
// Serves German documents ("deu"); registered for the region "ch" only.
class SwissGerman final : public scanner::Scanner {
 public:
  std::string_view ID() const override;
  std::string_view Name() const override;
  std::string_view Description() const override;
  std::vector<std::string> Languages() const override;
  StatusOr<std::vector<scanner::Finding>> Scan(const Context& ctx, const textutil::ScanText& text) const override;
};

// The package's one scanner, ready to register.
scanner::ScannerPtr NewSwissGerman();

}  // namespace korvane::rules::swissgerman

#endif  // KORVANE_INTERNAL_SCANNER_RULES_SWISSGERMAN_SWISS_GERMAN_H_
