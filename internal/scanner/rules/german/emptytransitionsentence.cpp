/*
 * Defines the empty-transition-sentence rule purely as data. It is a list of case-insensitive
 * German transition regexes plus count thresholds in a PatternRule. PatternScanner then runs the
 * rule through textutil's shared pattern scan and compiles the patterns on its behalf. Nothing
 * here scans text directly; the meaning of MinMatches, the thresholds and the per-thousand-words
 * and code-span flags lives in ScanPatterns.
 */
#include "internal/scanner/rules/german/emptytransitionsentence.h"

#include "internal/platform/regex/regex.h"

namespace korvane::rules::german {
namespace {

// At one start only the first pattern that matches there counts, so the
// order matters.
const regex::Pattern kPatterns[] = {
    R"((?i)\bim\s+Folgenden\s+(?:wird|werden|soll|sollen)\b[^.!?\n]{0,80}\b(?:betrachtet|dargestellt|erläutert|erlaeutert|untersucht|analysiert|beschrieben|erörtert|eroertert|vorgestellt|thematisiert)\b)",
    R"((?i)\bkommen\s+wir\s+(?:nun\s+)?zu\b)",
    R"((?i)\bwenden\s+wir\s+uns\s+(?:nun\s+)?[^.!?\n]{1,40}\bzu\b)",
    R"((?i)\b(?:dies|das)\s+(?:führt|bringt)\s+uns\s+zu\b)",
    R"((?i)\bbetrachten\s+wir\s+(?:nun\s+)?)",
    R"((?i)\bim\s+(?:nächsten|naechsten|folgenden)\s+(?:Abschnitt|Kapitel|Teil|Unterkapitel)\b)",
    R"((?i)\bein\s+weiterer\s+(?:wichtiger\s+|zentraler\s+|entscheidender\s+)?Aspekt\s+ist\b)",
    R"((?i)\bhier\s+(?:ein|eine)\s+(?:Überblick|Ueberblick|Übersicht|Uebersicht|Zusammenfassung|kurze\s+Zusammenfassung)\b)",
    R"((?i)\blassen\s+Sie\s+uns\s+(?:nun\s+)?\w+)",
    R"((?im)(?:^|[.!?]\s+)(?:Nun\s+zu|Weiter\s+zu|Schauen\s+wir\s+uns)\b)",
};

}  // namespace

std::string_view EmptyTransitionSentence::Name() const { return "Empty Transition Sentence Detection"; }

std::string_view EmptyTransitionSentence::Description() const {
  return "Detects hollow transitional sentences that announce the next paragraph without adding content";
}

const textutil::PatternRule& EmptyTransitionSentence::Rule() const {
  // Built once on first use and returned by reference. PatternScanner::ID() returns a view of
  // ScannerID, so the object must outlive every caller, and ScannerID is the scanner's registered
  // ID.
  static const textutil::PatternRule kRule{
      .ScannerID = "empty-transition-sentence",
      .RuleID = "empty-transition-sentence",
      .Description =
          "Empty transition sentence found — AI models pad exposition by announcing what comes next "
          "instead of saying it",
      .Patterns = kPatterns,
      .MinMatches = 2,
      .MediumThreshold = 4,
      .HighThreshold = 6,
      .PerThousandWords = true,
      .SkipCodeSpans = true,
  };
  // The rule refers to the namespace-level kPatterns array, which stays alive for the whole
  // program as well.
  return kRule;
}

}  // namespace korvane::rules::german
