#ifndef KORVANE_INTERNAL_PLATFORM_TERM_STYLE_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_STYLE_H_

#include <string>
#include <string_view>

namespace korvane::term {

// A text style given as an SGR parameter list such as "37;41;1".
class Style {
 public:
  explicit Style(std::string sgr) : sgr_(std::move(sgr)) {}

  // The text wrapped in this style's SGR sequence and a reset when the
  // current output is styled; the text unchanged otherwise.
  std::string Sprint(std::string_view text) const;
  // The same with an explicit decision. Resets inside `text` (from styled
  // parts) are followed by this style again, so nesting keeps the outer
  // style around the inner one. An empty text stays empty.
  std::string Render(std::string_view text, bool styled) const;

 private:
  std::string sgr_;
};

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_STYLE_H_
