#include "internal/scanner/rules/german/german.h"

#include <string>

#include "internal/scanner/rules/german/umlaut_words.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::german {
namespace {

constexpr std::string_view kID = "german";
constexpr std::int64_t kContextWidth = 120;
constexpr std::size_t kMaxWordBytes = 30;
constexpr std::int64_t kGarbleRadius = 100;

// One digraph to look for and the word set that tells whether it stands for
// an umlaut.
struct UmlautRule {
  std::string_view Digraph;
  std::string_view Umlaut;
  scanner::StaticText RuleID;
  const WordSet& (*Words)();
};

// Searched in this order; the findings are grouped by row.
constexpr UmlautRule kUmlautRules[] = {
    {"ae", "ä", "ae-umlaut", AeWords},         {"oe", "ö", "oe-umlaut", OeWords},
    {"ue", "ü", "ue-umlaut", UeWords},         {"Ae", "Ä", "ae-umlaut-upper", AeWords},
    {"Oe", "Ö", "oe-umlaut-upper", OeWords},   {"Ue", "Ü", "ue-umlaut-upper", UeWords},
    {"AE", "Ä", "ae-umlaut-allcaps", AeWords}, {"OE", "Ö", "oe-umlaut-allcaps", OeWords},
    {"UE", "Ü", "ue-umlaut-allcaps", UeWords},
};

// Lower-case digraphs inside a word are the telling ones; capitals also
// stand at the start of names and in abbreviations.
scanner::Confidence ConfidenceForDigraph(std::string_view digraph) {
  const bool lower = digraph == "ae" || digraph == "oe" || digraph == "ue";
  return lower ? scanner::Confidence::kMedium : scanner::Confidence::kLow;
}

// Appended rather than concatenated: GCC 12 warns falsely (-Wrestrict)
// about a literal plus a std::string in an optimised build.
std::string DescriptionForDigraph(const UmlautRule& rule) {
  std::string description = "\"";
  description.append(rule.Digraph).append("\" found where \"").append(rule.Umlaut);
  description.append("\" is expected — AI models frequently produce ASCII digraphs instead of proper German umlauts");
  return description;
}

// Words too long for any entry, and text that OCR garbled, are passed over.
bool ShouldSkip(std::string_view word, std::string_view text, std::int64_t position) {
  return word.size() > kMaxWordBytes || textutil::IsGarbledOCR(word) ||
         textutil::IsGarbledContext(text, position, kGarbleRadius);
}

std::vector<scanner::Finding> ScanUmlautDigraphs(const textutil::ScanText& scan_text) {
  const std::string_view text = scan_text;
  std::vector<scanner::Finding> out;
  for (const UmlautRule& rule : kUmlautRules) {
    const WordSet& words = rule.Words();
    for (std::size_t at = text.find(rule.Digraph); at != std::string_view::npos;
         at = text.find(rule.Digraph, at + rule.Digraph.size())) {
      const auto position = static_cast<std::int64_t>(at);
      std::string word = textutil::ExtractWord(text, position);
      if (ShouldSkip(word, text, position) || !IsUmlautWord(word, words)) continue;
      out.push_back(textutil::NewFinding(scan_text, kContextWidth,
                                         {.ScannerID = kID,
                                          .RuleID = rule.RuleID,
                                          .Description = DescriptionForDigraph(rule),
                                          .Confidence = ConfidenceForDigraph(rule.Digraph),
                                          .TextFragment = std::move(word),
                                          .Offset = position,
                                          .Length = static_cast<std::int64_t>(rule.Digraph.size()),
                                          .DescriptionArgs = {std::string(rule.Digraph), std::string(rule.Umlaut)}}));
    }
  }
  return out;
}

}  // namespace

std::string_view German::ID() const { return kID; }

std::string_view German::Name() const { return "German Umlaut Patterns"; }

std::string_view German::Description() const {
  return "Detects ae/oe/ue digraphs that should be ä/ö/ü — a common AI text artifact";
}

StatusOr<std::vector<scanner::Finding>> German::Scan(const Context&, const textutil::ScanText& text) const {
  return ScanUmlautDigraphs(text);
}

}  // namespace korvane::rules::german
