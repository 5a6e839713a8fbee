#ifndef KORVANE_INTERNAL_SCANNER_REGISTRY_H_
#define KORVANE_INTERNAL_SCANNER_REGISTRY_H_

#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "internal/platform/errors/errors.h"
#include "internal/scanner/scanner.h"

namespace korvane::scanner {

using ScannerPtr = std::shared_ptr<const Scanner>;

// The registered scanners of one run and the IDs the user disabled.
// Safe for concurrent use.
class Registry {
 public:
  Registry() = default;

  // Adds the scanner under its ID; "scanner already registered: <id>" when
  // the ID is taken, leaving the registry unchanged.
  Status Register(ScannerPtr s);
  // Registers in order and stops at the first error, which it returns;
  // the scanners before it stay registered.
  Status RegisterAll(const std::vector<ScannerPtr>& scanners);
  // Marks an ID disabled, whether or not a scanner has it (yet).
  void Disable(std::string_view id);
  // The scanner registered under `id` (disabled or not), or nullptr.
  ScannerPtr Get(std::string_view id) const;
  // The enabled scanners whose languages are empty or hold `language`
  // exactly, sorted by ID.
  std::vector<ScannerPtr> EnabledForLanguage(std::string_view language) const;

 private:
  mutable std::shared_mutex mu_;
  std::unordered_map<std::string, ScannerPtr> scanners_;
  std::unordered_map<std::string, bool> disabled_;
};

}  // namespace korvane::scanner

#endif  // KORVANE_INTERNAL_SCANNER_REGISTRY_H_
