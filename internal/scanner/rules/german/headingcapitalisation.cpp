#include "internal/scanner/rules/german/headingcapitalisation.h"

#include <string>
#include <unordered_set>

#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/finding.h"
#include "internal/scanner/textutil/lines.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::german {
namespace {

const regex::Pattern kHeading(R"(^\s*#{1,6}\s+(.+?)\s*#*\s*$)");

constexpr std::string_view kID = "heading-capitalisation-english-style";
constexpr std::int64_t kContextWidth = 200;
constexpr std::size_t kMaxFragmentRunes = 100;
// Characters around a word that do not belong to it.
constexpr std::string_view kWordTrim = ".,;:!?()[]\"'";

// A heading line; group 1 is its title without hashes and white space.
// The German words that sentence case writes in lower case.
const std::unordered_set<std::string_view>& FunctionWords() {
  static const std::unordered_set<std::string_view> kWords = {
      // articles
      "der",
      "die",
      "das",
      "des",
      "dem",
      "den",
      "ein",
      "eine",
      "einer",
      "eines",
      "einem",
      "einen",
      // prepositions and their contractions
      "an",
      "auf",
      "aus",
      "bei",
      "durch",
      "für",
      "fuer",
      "gegen",
      "hinter",
      "in",
      "mit",
      "nach",
      "neben",
      "ohne",
      "seit",
      "über",
      "ueber",
      "um",
      "unter",
      "von",
      "vom",
      "vor",
      "während",
      "waehrend",
      "zu",
      "zum",
      "zur",
      "am",
      "im",
      "ans",
      "ins",
      "aufs",
      // conjunctions
      "und",
      "oder",
      "aber",
      "doch",
      "sondern",
      "denn",
      "als",
      "wenn",
      "weil",
      "dass",
      "ob",
      "damit",
      "sowie",
      "sowohl",
      "weder",
      // auxiliary and modal verbs
      "ist",
      "sind",
      "war",
      "waren",
      "wird",
      "werden",
      "wurde",
      "wurden",
      "hat",
      "haben",
      "hatte",
      "hatten",
      "kann",
      "können",
      "koennen",
      "soll",
      "sollen",
      "muss",
      "müssen",
      "muessen",
      "darf",
      "dürfen",
      "duerfen",
      "mag",
      "mögen",
      "moegen",
      // pronouns and possessives
      "er",
      "sie",
      "es",
      "wir",
      "ihr",
      "sich",
      "mein",
      "dein",
      "sein",
      "unser",
      "euer",
      "ihre",
      // particles and negations
      "so",
      "nur",
      "auch",
      "schon",
      "noch",
      "nicht",
      "kein",
      "keine",
  };
  return kWords;
}

std::string_view TrimWordPunctuation(std::string_view field) {
  const std::size_t first = field.find_first_not_of(kWordTrim);
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(kWordTrim) - first + 1);
}

// Whether a function word after the title's first word starts with a
// capital. Emphasis markers are removed first; a title of fewer than three
// words is never English-style.
bool HasEnglishTitleCase(std::string_view title) {
  std::string plain(title);
  std::erase_if(plain, [](char c) { return c == '*' || c == '_'; });
  const std::vector<std::string_view> fields = textutil::Fields(plain);
  if (fields.size() < 3) return false;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::string_view word = TrimWordPunctuation(fields[i]);
    if (word.empty()) continue;
    if (unicode::IsUpper(unicode::DecodeRune(word, 0).rune) && FunctionWords().contains(unicode::ToLower(word))) {
      return true;
    }
  }
  return false;
}

// One violating heading line: the line as split and where it starts.
struct Violation {
  std::string_view line;
  std::int64_t offset;
};

// A heading-shaped line in a fenced code block is code (a prompt, a
// comment), not a heading.
std::vector<Violation> Violations(const textutil::ScanText& text) {
  std::vector<Violation> out;
  for (const textutil::Line& line : text.lines()) {
    const std::optional<regex::Match> m = regex::Find(*kHeading, line.Text);
    if (m && HasEnglishTitleCase(m->Text(line.Text, 1)) && !text.InFencedBlock(line.Offset)) {
      out.push_back({line.Text, line.Offset});
    }
  }
  return out;
}

}  // namespace

std::string_view HeadingCapitalisation::ID() const { return kID; }

std::string_view HeadingCapitalisation::Name() const { return "English-Style Heading Capitalisation"; }

std::string_view HeadingCapitalisation::Description() const {
  return "Detects headings capitalised in English Title Case style — AI models carry over English habits into German";
}

StatusOr<std::vector<scanner::Finding>> HeadingCapitalisation::Scan(const Context&,
                                                                    const textutil::ScanText& text) const {
  const std::vector<Violation> violations = Violations(text);
  const scanner::Confidence confidence = textutil::CountConfidence(static_cast<std::int64_t>(violations.size()), 2, 4);
  std::vector<scanner::Finding> out;
  out.reserve(violations.size());
  for (const Violation& v : violations) {
    out.push_back(
        textutil::NewFinding(text, kContextWidth,
                             {.ScannerID = kID,
                              .RuleID = kID,
                              .Description = "Heading capitalised in English Title Case — German headings "
                                             "use sentence case (only first word and nouns capitalised)",
                              .Confidence = confidence,
                              .TextFragment = textutil::CutRunes(unicode::TrimSpace(v.line), kMaxFragmentRunes),
                              .Offset = v.offset,
                              .Length = static_cast<std::int64_t>(v.line.size())}));
  }
  return out;
}

}  // namespace korvane::rules::german
