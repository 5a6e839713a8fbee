#ifndef KORVANE_INTERNAL_PLATFORM_TERM_TESTING_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_TESTING_H_

#include <sstream>
#include <string>

#include "internal/platform/term/output.h"

namespace korvane::term {

// For tests: makes an in-memory output current while it lives.
class CapturedOutput {
 public:
  explicit CapturedOutput(bool styled = false) : output_(stream_, styled), scope_(output_) {}
  std::string text() const { return stream_.str(); }

 private:
  std::ostringstream stream_;
  Output output_;
  ScopedOutput scope_;
};

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_TESTING_H_
