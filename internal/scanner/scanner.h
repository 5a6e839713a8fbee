#ifndef KORVANE_INTERNAL_SCANNER_SCANNER_H_
#define KORVANE_INTERNAL_SCANNER_SCANNER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/format/format.h"

namespace korvane::scanner {

// How strongly a finding indicates generated text; ordered by value.
enum class Confidence : std::int64_t { kLow = 0, kMedium = 1, kHigh = 2 };

// "low", "medium", "high", or "unknown" for any other value.
std::string_view String(Confidence c);

// An immutable string shared by its copies. Many findings carry the same
// section text, which can be most of the document.
class SharedString {
 public:
  SharedString() = default;
  explicit SharedString(std::string s) : rep_(std::make_shared<const std::string>(std::move(s))) {}
  std::string_view view() const { return rep_ ? std::string_view(*rep_) : std::string_view(); }
  operator std::string_view() const { return view(); }
  bool empty() const { return view().empty(); }
  friend bool operator==(const SharedString& a, const SharedString& b) { return a.view() == b.view(); }

 private:
  std::shared_ptr<const std::string> rep_;
};

// One hit of a rule. Rules fill the fields up to DescriptionArgs; the
// analysis fills the location fields after it. Offsets and lengths are
// bytes in the text the analysis received.
struct Finding {
  std::string ScannerID;
  std::string RuleID;
  std::string Description;
  scanner::Confidence Confidence = scanner::Confidence::kLow;
  std::string TextFragment;
  std::string Context;
  std::int64_t Offset = 0;
  std::int64_t Length = 0;
  std::string DescriptionKey;
  std::vector<format::Arg> DescriptionArgs;
  std::int64_t Page = 0;
  std::string Heading;
  std::int64_t HeadingLevel = 0;
  SharedString SectionText;

  friend bool operator==(const Finding&, const Finding&) = default;
};

// The interface of a rule. Implementations keep no state between calls:
// one instance serves every scan, and Scan may run concurrently with the
// other scanners' Scan over the same text.
class Scanner {
 public:
  virtual ~Scanner() = default;
  // Stable lower-case kebab-case identifier, e.g. "em-dash".
  virtual std::string_view ID() const = 0;
  virtual std::string_view Name() const = 0;
  virtual std::string_view Description() const = 0;
  // The document languages served; empty means every language.
  virtual std::vector<std::string> Languages() const = 0;
  virtual StatusOr<std::vector<Finding>> Scan(const Context& ctx, std::string_view text) const = 0;
};

}  // namespace korvane::scanner

#endif  // KORVANE_INTERNAL_SCANNER_SCANNER_H_
