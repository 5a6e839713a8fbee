#ifndef KORVANE_INTERNAL_SCANNER_TEXTUTIL_SHARED_TEXT_H_
#define KORVANE_INTERNAL_SCANNER_TEXTUTIL_SHARED_TEXT_H_

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::textutil {

// What many scanners derive from one text alike, made once for all who ask
// while this object lives: its lines (LinesOf), its text without bold
// markers (BoldStrippedOf) and that text's word count (StrippedWordCountOf),
// and its code spans (CodeSpansOf); and its parts that findings keep
// (PartOf), which share the text's bytes. An analysis holds one for the
// scanners that run over its text; on a text of a megabyte each copy saved
// is a megabyte.
// A text is the same bytes at the same address; other texts, and this one
// once the object is gone, are derived anew on every call.
class SharedText {
 public:
  explicit SharedText(scanner::SharedString text);
  ~SharedText();
  SharedText(const SharedText&) = delete;
  SharedText& operator=(const SharedText&) = delete;

  const std::vector<Line>& lines() const;
  const BoldStripped& bold_stripped() const;

  struct Derived;

 private:
  std::shared_ptr<Derived> derived_;
};

// `part`, a part of `text`, as a string of its own: sharing the bytes of
// the SharedText of this very text while one lives, else a copy.
scanner::SharedString PartOf(std::string_view text, std::string_view part);

// Many parts of one text, as PartOf gives them, but with one lookup of the
// text's SharedText; without one, the parts share one copy of the text.
class TextParts {
 public:
  explicit TextParts(std::string_view text) : text_(text) {}
  // `part` lies within the text.
  scanner::SharedString Of(std::string_view part);

 private:
  std::string_view text_;
  std::optional<scanner::SharedString> shared_;  // made for the first part
};

}  // namespace korvane::textutil

#endif  // KORVANE_INTERNAL_SCANNER_TEXTUTIL_SHARED_TEXT_H_
