#include "internal/scanner/scanner.h"

namespace korvane::scanner {

std::string_view String(Confidence c) {
  switch (c) {
    case Confidence::kLow:
      return "low";
    case Confidence::kMedium:
      return "medium";
    case Confidence::kHigh:
      return "high";
  }
  return "unknown";
}

}  // namespace korvane::scanner
