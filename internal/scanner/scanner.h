#ifndef KORVANE_INTERNAL_SCANNER_SCANNER_H_
#define KORVANE_INTERNAL_SCANNER_SCANNER_H_

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/format/format.h"

namespace korvane::textutil {
class ScanText;  // textutil/scan_text.h
}  // namespace korvane::textutil

namespace korvane::scanner {

// How strongly a finding indicates generated text; ordered by value.
enum class Confidence : std::int64_t { kLow = 0, kMedium = 1, kHigh = 2 };

// "low", "medium", "high", or "unknown" for any other value.
std::string_view String(Confidence c);

// A text with static storage: a literal, or a constant made of literals.
// The constructors run at compile time, which proves the storage static.
class StaticText {
 public:
  constexpr StaticText() = default;
  consteval StaticText(const char* s) : view_(s) {}
  consteval StaticText(std::string_view s) : view_(s) {}

  constexpr std::string_view view() const { return view_; }
  constexpr operator std::string_view() const { return view_; }
  constexpr bool empty() const { return view_.empty(); }
  constexpr std::size_t size() const { return view_.size(); }

 private:
  std::string_view view_;
};

// An immutable string shared by its copies, or a part of one sharing its
// bytes. Many findings carry the same section text, which can be most of
// the document, and each a stretch of the document as context: parts of
// the analysed text cost no copy.
class SharedString {
 public:
  SharedString() = default;
  explicit SharedString(std::string s);
  // Refers to `s` without an owner, so that copies count nothing and take
  // no lock: for the IDs that every finding of a rule repeats.
  static SharedString Static(StaticText s);

  // The part of `pos` and `len` bytes (clamped as std::string_view::substr
  // clamps them; out_of_range beyond the end), sharing these bytes.
  SharedString Substr(std::size_t pos, std::size_t len = std::string_view::npos) const;

  std::string_view view() const { return {data_.get(), size_}; }
  operator std::string_view() const { return view(); }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  friend bool operator==(const SharedString& a, const SharedString& b) { return a.view() == b.view(); }
  friend bool operator==(const SharedString& a, std::string_view b) { return a.view() == b; }
  // What a failed test shows.
  friend std::ostream& operator<<(std::ostream& os, const SharedString& s);

 private:
  SharedString(std::shared_ptr<const char> data, std::size_t size) : data_(std::move(data)), size_(size) {}

  std::shared_ptr<const char> data_;  // owns the whole string, unless static
  std::size_t size_ = 0;
};

// One hit of a rule. Rules fill the fields up to DescriptionArgs; the
// analysis fills the location fields after it. Offsets and lengths are
// bytes in the text the analysis received.
struct Finding {
  SharedString ScannerID;
  SharedString RuleID;
  std::string Description;
  scanner::Confidence Confidence = scanner::Confidence::kLow;
  std::string TextFragment;
  SharedString Context;
  std::int64_t Offset = 0;
  std::int64_t Length = 0;
  SharedString DescriptionKey;
  std::vector<format::Arg> DescriptionArgs;
  std::int64_t Page = 0;
  SharedString Heading;
  std::int64_t HeadingLevel = 0;
  SharedString SectionText;

  friend bool operator==(const Finding&, const Finding&) = default;
};

// The interface of a rule. Implementations keep no state between calls:
// one instance serves every scan, and Scan may run concurrently with the
// other scanners' Scan over the same text. Rules implement the Scan of a
// ScanText; call them through this interface.
class Scanner {
 public:
  virtual ~Scanner() = default;
  // Stable lower-case kebab-case identifier, e.g. "em-dash".
  virtual std::string_view ID() const = 0;
  virtual std::string_view Name() const = 0;
  virtual std::string_view Description() const = 0;
  // The document languages served; empty means every language.
  virtual std::vector<std::string> Languages() const = 0;
  // Scans `text` on its own, in a ScanText made for this call (defined
  // with ScanText in textutil).
  StatusOr<std::vector<Finding>> Scan(const Context& ctx, std::string_view text) const;
  // The findings of the text in any order, or an error that marks the
  // scanner as failed. The scanners of one analysis share `text` and what
  // it derives; findings may keep parts of it.
  virtual StatusOr<std::vector<Finding>> Scan(const Context& ctx, const textutil::ScanText& text) const = 0;
  // Compiles what Scan searches every text with when that is dear (a set
  // of many patterns), so that it can be done ahead, while the text is
  // still being read (analysis::CompileAhead); single patterns compile when
  // Scan first uses them. Safe to run concurrently with Scan. The default
  // compiles nothing.
  virtual void CompilePatterns() const {}
};

}  // namespace korvane::scanner

#endif  // KORVANE_INTERNAL_SCANNER_SCANNER_H_
