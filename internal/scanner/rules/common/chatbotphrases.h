/*
 * Declares the chatbot-phrase scanner. It reports fixed conversational phrases in English, German
 * and French, with an empty language list. CompilePatterns can build its patterns ahead of the
 * first Scan.
 */
#ifndef KORVANE_INTERNAL_SCANNER_RULES_COMMON_CHATBOTPHRASES_H_
#define KORVANE_INTERNAL_SCANNER_RULES_COMMON_CHATBOTPHRASES_H_

#include <string>
#include <string_view>
#include <vector>

#include "internal/scanner/scanner.h"

namespace korvane::rules::common {

// Conversational chatbot phrases (English, German, French), anywhere in the text.
class ChatbotPhrases final : public scanner::Scanner {
 public:
  std::string_view ID() const override;
  std::string_view Name() const override;
  std::string_view Description() const override;
  std::vector<std::string> Languages() const override;
  StatusOr<std::vector<scanner::Finding>> Scan(const Context& ctx, const textutil::ScanText& text) const override;
  // Only builds the shared phrase list; Scan builds it on first use too, so calling this is
  // optional.
  void CompilePatterns() const override;
};

}  // namespace korvane::rules::common

#endif  // KORVANE_INTERNAL_SCANNER_RULES_COMMON_CHATBOTPHRASES_H_
