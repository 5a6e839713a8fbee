/*
 * Finds fixed chatbot phrases in English, German and French anywhere in the raw text, code and
 * markup included. Each table row becomes a case-insensitive literal regex. All rows are compiled
 * once into a static list together with a pattern set. On each scan the pattern set first reports
 * which rows occur at all. Only those rows are then searched for every match position, and each
 * match becomes one high-confidence finding under the row's language rule id.
 */
#include "internal/scanner/rules/common/chatbotphrases.h"

#include <re2/re2.h>

#include <memory>

#include "internal/platform/regex/pattern_set.h"
#include "internal/platform/regex/regex.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::common {
namespace {

// One phrase and the rule id it reports under; the language of the phrase picks the id.
struct PhraseRow {
  std::string_view phrase;  // lower case, ASCII apostrophe
  scanner::StaticText rule_id;
};

constexpr scanner::StaticText kEnglish = "chatbot-response";
constexpr scanner::StaticText kGerman = "chatbot-response-de";
constexpr scanner::StaticText kFrench = "chatbot-response-fr";

// German rows come both with umlauts and with their "ae/oe/ue" spellings, because a literal match
// needs the exact letters.
constexpr PhraseRow kPhrases[] = {
    {"i hope this helps", kEnglish},
    {"i hope that helps", kEnglish},
    {"would you like me to", kEnglish},
    {"let me know if you", kEnglish},
    {"let me know if there", kEnglish},
    {"is there anything else", kEnglish},
    {"feel free to ask", kEnglish},
    {"here is a summary", kEnglish},
    {"here is an overview", kEnglish},
    {"here's a summary", kEnglish},
    {"here's an overview", kEnglish},
    {"as an ai language model", kEnglish},
    {"as a large language model", kEnglish},
    {"as an ai assistant", kEnglish},
    {"i'm just an ai", kEnglish},
    {"i am an ai", kEnglish},
    {"i cannot provide medical", kEnglish},
    {"i cannot provide legal", kEnglish},
    {"sure! here", kEnglish},
    {"certainly! here", kEnglish},
    {"of course! here", kEnglish},
    {"absolutely! here", kEnglish},
    {"great question!", kEnglish},
    {"that's a great question", kEnglish},
    {"glad you asked", kEnglish},
    {"happy to help", kEnglish},
    {"ich hoffe, das hilft", kGerman},
    {"ich hoffe, dass das hilft", kGerman},
    {"möchten sie, dass ich", kGerman},
    {"moechten sie, dass ich", kGerman},
    {"lassen sie mich wissen", kGerman},
    {"wenn sie weitere fragen haben", kGerman},
    {"falls sie weitere fragen haben", kGerman},
    {"gibt es noch etwas", kGerman},
    {"hier ist eine zusammenfassung", kGerman},
    {"hier ist ein überblick", kGerman},
    {"hier ist ein ueberblick", kGerman},
    {"als ki-sprachmodell", kGerman},
    {"als ki-assistent", kGerman},
    {"als künstliche intelligenz", kGerman},
    {"als kuenstliche intelligenz", kGerman},
    {"natürlich! hier", kGerman},
    {"natuerlich! hier", kGerman},
    {"selbstverständlich! hier", kGerman},
    {"selbstverstaendlich! hier", kGerman},
    {"gerne! hier", kGerman},
    {"gute frage!", kGerman},
    {"das ist eine gute frage", kGerman},
    {"j'espère que cela vous aide", kFrench},
    {"en tant que modèle de langage", kFrench},
    {"en tant qu'assistant ia", kFrench},
    {"n'hésitez pas à demander", kFrench},
    {"voici un résumé", kFrench},
    {"bien sûr ! voici", kFrench},
};

// The compiled form of a row: `pattern` feeds the shared pattern set, and `re` finds the match
// positions.
struct ChatbotPhrase {
  scanner::StaticText rule_id;
  std::string pattern;
  std::unique_ptr<const RE2> re;
};

// The phrase as a literal in any letter case, without word boundaries.
ChatbotPhrase BuildPhrase(const PhraseRow& row) {
  // QuoteMeta makes "!", "," and "'" match literally, and "(?i)" makes the lower-case table match
  // any letter case.
  std::string pattern = "(?i)" + RE2::QuoteMeta(re2::StringPiece(row.phrase.data(), row.phrase.size()));
  std::unique_ptr<const RE2> re = regex::MustCompile(pattern);
  return {row.rule_id, std::move(pattern), std::move(re)};
}

std::vector<ChatbotPhrase> BuildChatbotPhraseList() {
  std::vector<ChatbotPhrase> out;
  for (const PhraseRow& row : kPhrases) out.push_back(BuildPhrase(row));
  return out;
}

// The views point into each row's `pattern` string, so `rows` must stay alive and unchanged while
// the views are used.
std::vector<std::string_view> PatternsOf(const std::vector<ChatbotPhrase>& rows) {
  std::vector<std::string_view> patterns;
  for (const ChatbotPhrase& row : rows) patterns.push_back(row.pattern);
  return patterns;
}

struct PhraseList {
  // `rows` is declared before `any`, so it is filled before `any` is built from views into it;
  // swapping the two declarations would read moved-from rows.
  explicit PhraseList(std::vector<ChatbotPhrase> list) : rows(std::move(list)), any(PatternsOf(rows)) {}
  std::vector<ChatbotPhrase> rows;
  regex::PatternSet any;  // which rows occur at all, found in one pass
};

// Built on first call and shared afterwards; the function-local static is initialised only once
// even if several threads call it.
const PhraseList& ChatbotPhraseList() {
  static const PhraseList list(BuildChatbotPhraseList());
  return list;
}

}  // namespace

std::string_view ChatbotPhrases::ID() const { return "chatbot-phrases"; }
std::string_view ChatbotPhrases::Name() const { return "Chatbot Phrase Detection"; }
std::string_view ChatbotPhrases::Description() const {
  return "Detects conversational AI chatbot phrases left in text";
}
std::vector<std::string> ChatbotPhrases::Languages() const { return {}; }

// Searches the raw text: pasted chatbot answers keep their phrases even in
// code and bold, and overlapping rows all report.
void ChatbotPhrases::CompilePatterns() const { ChatbotPhraseList(); }

StatusOr<std::vector<scanner::Finding>> ChatbotPhrases::Scan(const Context&,
                                                             const textutil::ScanText& scan_text) const {
  // The scan works on the whole raw text, so matches inside code spans and fences are reported
  // too.
  const std::string_view text = scan_text;
  std::vector<scanner::Finding> findings;
  const PhraseList& list = ChatbotPhraseList();
  // `occurs[i]` refers to `list.rows[i]`, because the pattern set was built from the rows in the
  // same order.
  const std::vector<bool> occurs = list.any.Matching(text);
  // Findings come out in table order, then by position within a row, not in text order;
  // overlapping rows each add their own finding.
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (!occurs[i]) continue;
    const ChatbotPhrase& row = list.rows[i];
    for (const regex::Match& m : regex::FindAll(*row.re, text)) {
      // The matched slice keeps the text's own letter case, so "Gute Frage!" is reported as
      // written, not as the lower-case table entry.
      std::string matched(m.Text(text));
      findings.push_back(
          textutil::NewFinding(scan_text, 120,
                               {.ScannerID = "chatbot-phrases",
                                .RuleID = row.rule_id,
                                .Description = "AI chatbot conversational phrase found: \"" + matched + "\"",
                                .Confidence = scanner::Confidence::kHigh,
                                .TextFragment = matched,
                                .Offset = m.start(),
                                .Length = m.end() - m.start(),
                                .DescriptionArgs = {matched}}));
    }
  }
  return findings;
}

}  // namespace korvane::rules::common
