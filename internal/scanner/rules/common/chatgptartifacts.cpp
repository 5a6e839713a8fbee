/*
 * Reports leftover chatbot citation markup and chatbot tracking parameters as high-confidence
 * findings. Each row of a regex table carries its own rule id and description. The whole table is
 * handed to a shared PatternTable, which is built once and scans under the scanner id. The tests
 * show that rows whose last field is true skip occurrences inside code spans, and the three
 * tracking-parameter rows search code as well.
 */
#include "internal/scanner/rules/common/chatgptartifacts.h"

#include "internal/scanner/rules/common/pattern_table.h"

namespace korvane::rules::common {
namespace {

// Used both as the scanner's ID and as the scanner id of every finding.
constexpr scanner::StaticText kID = "chatgpt-artifacts";

// The tracking parameters (last three rows) live in links, which are code
// spans, so those rows look inside code.
const PatternRow kArtifacts[] = {
    {R"((?i)(?:cite)?turn\d+(?:search|news|image|file)\d+)", "chatgpt-turn-reference",
     "ChatGPT internal reference placeholder (turn0search) found in text", true},
    {R"((?i):?contentReference\[oaicite:\d+\]\{index=\d+\})", "chatgpt-content-reference",
     "ChatGPT contentReference citation markup found in text", true},
    {R"((?i)oai_citation(?:_attribution)?)", "chatgpt-oai-citation", "ChatGPT oai_citation markup found in text", true},
    {R"(\{"attribution":\s*\{"attributableIndex":\s*"\d+-\d+"\}\})", "chatgpt-attribution-json",
     "ChatGPT attribution JSON object found in text", true},
    {R"(\[attached_file:\d+\])", "chatgpt-attached-file", "ChatGPT attached_file reference found in text", true},
    {R"((?i)<grok[_-]card\b[^>]*>)", "grok-card", "Grok card markup found in text", true},
    {R"((?i)\[web:\d+\])", "chatgpt-web-reference", "ChatGPT web reference placeholder found in text", true},
    {R"((?i)utm_source=(?:chatgpt\.com|openai))", "chatgpt-utm-source",
     "ChatGPT tracking parameter (utm_source) found in URL", false},
    {R"((?i)referrer=grok\.com)", "grok-referrer", "Grok tracking parameter (referrer) found in URL", false},
    {R"((?i)utm_source=copilot\.microsoft\.com)", "copilot-utm-source",
     "Copilot tracking parameter (utm_source) found in URL", false},
};

// Compiled on first use and kept for the program's lifetime; both Scan and CompilePatterns reach
// the same instance.
const PatternTable& Artifacts() {
  static const PatternTable table(kArtifacts);
  return table;
}

}  // namespace

std::string_view ChatGPTArtifacts::ID() const { return kID; }
std::string_view ChatGPTArtifacts::Name() const { return "ChatGPT Artifact Detection"; }
std::string_view ChatGPTArtifacts::Description() const {
  return "Detects residual AI chatbot markup (ChatGPT, Grok, Copilot) left in text";
}
std::vector<std::string> ChatGPTArtifacts::Languages() const { return {}; }

// All matching, code skipping and finding construction happen in the table's Scan.
StatusOr<std::vector<scanner::Finding>> ChatGPTArtifacts::Scan(const Context&, const textutil::ScanText& text) const {
  return Artifacts().Scan(kID, text);
}

void ChatGPTArtifacts::CompilePatterns() const { Artifacts(); }

}  // namespace korvane::rules::common
