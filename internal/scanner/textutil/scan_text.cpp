/*
 * Builds each ScanText derivation on its first request through the matching Lazy member.
 * code_spans is built from fenced_blocks and the word count from bold_stripped, so neither is
 * derived twice. The file also hands out parts that share the text's bytes, and gives Scanner a
 * plain-string Scan that wraps the text in a ScanText of its own.
 */
#include "internal/scanner/textutil/scan_text.h"

#include <functional>
#include <string>

namespace korvane::textutil {

const std::vector<Line>& ScanText::lines() const {
  return lines_.Get([this] { return SplitLines(view()); });
}

const BoldStripped& ScanText::bold_stripped() const {
  return stripped_.Get([this] { return StripBold(view()); });
}

std::int64_t ScanText::stripped_word_count() const {
  return stripped_words_.Get([this] { return CountWords(bold_stripped().Text); });
}

const SpanSet& ScanText::fenced_blocks() const {
  return fenced_.Get([this] { return BuildFencedBlocks(view()); });
}

const SpanSet& ScanText::code_spans() const {
  return code_.Get([this] { return BuildCodeSpans(view(), fenced_blocks()); });
}

scanner::SharedString ScanText::Part(std::string_view part) const {
  const std::string_view text = view();
  // std::less orders pointers into different objects too.
  const std::less<const char*> before;
  // A part that starts before the text or ends past it is copied; one wholly inside becomes a
  // substring of the shared bytes at its offset.
  if (before(part.data(), text.data()) || before(text.data() + text.size(), part.data() + part.size())) {
    return scanner::SharedString(std::string(part));
  }
  return text_.Substr(static_cast<std::size_t>(part.data() - text.data()), part.size());
}

}  // namespace korvane::textutil

namespace korvane::scanner {

StatusOr<std::vector<Finding>> Scanner::Scan(const Context& ctx, std::string_view text) const {
  return Scan(ctx, textutil::ScanText(text));
}

}  // namespace korvane::scanner
