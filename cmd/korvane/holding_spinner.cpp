#include "cmd/korvane/holding_spinner.h"

#include <utility>

namespace korvane::cli {

HoldingSpinner::Hold::Hold(DeferredHandler& log) : log_(log) { log_.Hold(); }
HoldingSpinner::Hold::~Hold() { log_.Flush(); }
void HoldingSpinner::Hold::Flush() { log_.Flush(); }

HoldingSpinner::HoldingSpinner(DeferredHandler& log, std::string text) : hold_(log), spinner_(std::move(text)) {}

void HoldingSpinner::Success(std::string_view text) {
  spinner_.Success(text);
  hold_.Flush();
}

void HoldingSpinner::Fail(std::string_view text) {
  spinner_.Fail(text);
  hold_.Flush();
}

}  // namespace korvane::cli
