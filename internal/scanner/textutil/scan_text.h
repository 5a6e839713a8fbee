#ifndef KORVANE_INTERNAL_SCANNER_TEXTUTIL_SCAN_TEXT_H_
#define KORVANE_INTERNAL_SCANNER_TEXTUTIL_SCAN_TEXT_H_

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/scanner/scanner.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::textutil {

// The text that scanners scan, with what many of them derive from it alike:
// its lines, its text without bold markers and that text's word count, its
// fenced code blocks and its code spans. Each is made by its first caller
// while the others wait, and kept while this object lives. An analysis
// builds one and hands it to every scanner and to the structure parse; on a
// text of a megabyte each derivation made once instead of per scanner saves
// a megabyte and a pass.
// The parts that findings keep (Part) share the text's bytes.
class ScanText {
 public:
  explicit ScanText(scanner::SharedString text) : text_(std::move(text)) {}
  // A copy of `text`, for a scan of a text on its own.
  explicit ScanText(std::string_view text) : ScanText(scanner::SharedString(std::string(text))) {}
  ScanText(const ScanText&) = delete;
  ScanText& operator=(const ScanText&) = delete;

  std::string_view view() const { return text_.view(); }
  operator std::string_view() const { return view(); }

  // SplitLines of the text.
  const std::vector<Line>& lines() const;
  // StripBold of the text.
  const BoldStripped& bold_stripped() const;
  // CountWords of bold_stripped().Text.
  std::int64_t stripped_word_count() const;
  // BuildFencedBlocks of the text.
  const SpanSet& fenced_blocks() const;
  // BuildCodeSpans of the text, made from fenced_blocks().
  const SpanSet& code_spans() const;
  // Whether the line at `line_offset` lies in a fenced code block. Such a
  // line is code as the document shows it: a line there that looks like a
  // heading ("# apt-get install vim", a prompt) is no heading.
  bool InFencedBlock(std::int64_t line_offset) const { return fenced_blocks().Contains(line_offset); }

  // `part`, a part of the text, as a string of its own that shares the
  // text's bytes; a view that does not lie within the text is copied.
  scanner::SharedString Part(std::string_view part) const;

 private:
  // A value made once, by the first caller of Get.
  template <typename T>
  class Lazy {
   public:
    template <typename Make>
    const T& Get(Make make) const {
      std::call_once(once_, [&] { value_.emplace(make()); });
      return *value_;
    }

   private:
    mutable std::once_flag once_;
    mutable std::optional<T> value_;
  };

  const scanner::SharedString text_;
  Lazy<std::vector<Line>> lines_;
  Lazy<BoldStripped> stripped_;
  Lazy<std::int64_t> stripped_words_;
  Lazy<SpanSet> fenced_;
  Lazy<SpanSet> code_;
};

}  // namespace korvane::textutil

#endif  // KORVANE_INTERNAL_SCANNER_TEXTUTIL_SCAN_TEXT_H_
