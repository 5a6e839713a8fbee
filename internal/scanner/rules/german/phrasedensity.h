#ifndef KORVANE_INTERNAL_SCANNER_RULES_GERMAN_PHRASEDENSITY_H_
#define KORVANE_INTERNAL_SCANNER_RULES_GERMAN_PHRASEDENSITY_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/scanner/scanner.h"
#include "internal/scanner/textutil/finding.h"

// The word-list measure shared by ai-vocabulary and promotional-language:
// plain phrase search over the simply lower-cased, bold-stripped text,
// counted per thousand words.
namespace korvane::rules::german {

// One row of a phrase table: a lower-case phrase and the group (tier or
// category) it is shown under.
struct PhraseRow {
  std::string_view phrase;
  std::string_view group;
};

// A phrase table prepared for searching all its phrases in one pass over
// a text. Built once per table; the rows must outlive it and every phrase
// has at least two bytes.
class PhraseTable {
 public:
  explicit PhraseTable(std::span<const PhraseRow> rows);

  std::span<const PhraseRow> rows() const { return rows_; }

  // One occurrence of a phrase: its row index and byte range.
  struct Occurrence {
    std::size_t row;
    std::int64_t start;
    std::int64_t end;
  };
  // Every occurrence of every phrase in `text`, with no word boundaries; the
  // occurrences of one phrase do not overlap, just as when each phrase is
  // searched left to right and the search goes on behind each occurrence.
  std::vector<Occurrence> FindAll(std::string_view text) const;

 private:
  static constexpr std::size_t kKeys = 1 << 16;  // the first two bytes
  std::span<const PhraseRow> rows_;
  // Row indexes by the first two bytes of their phrase: those of key k are
  // by_key_[key_start_[k]] up to by_key_[key_start_[k + 1]].
  std::vector<std::uint32_t> key_start_;
  std::vector<std::uint32_t> by_key_;
};

// One kept hit: its row and its byte position in the bold-stripped text.
struct PhraseHit {
  const PhraseRow* row;
  std::int64_t offset;
};

// A measure that reached the reporting limit.
struct PhraseDensity {
  std::vector<PhraseHit> hits;  // kept hits, in order of position
  std::int64_t words = 0;
  double density = 0;  // kept hits per 1000 words
  scanner::Confidence confidence = scanner::Confidence::kLow;
  std::int64_t offset = 0;  // of the first hit, in the document text
  std::int64_t length = 0;  // of the first hit's phrase
};

// Finds every phrase of the table in the simply lower-cased, bold-stripped
// text (no word boundaries, code included), drops hits that lie inside
// another, and measures the rest against the words of the bold-stripped text. None when fewer than 3 hits are kept,
// the text has no words, or the density is below 3.
std::optional<PhraseDensity> MeasurePhrases(std::string_view text, const PhraseTable& table);

// The rule's finding placed at the first hit, with the measure's
// confidence and the context around that hit.
scanner::Finding PlacedFinding(const textutil::ScanText& text, const PhraseDensity& m, textutil::FindingParts parts);

// The different phrases of the hits by group: groups in table order (those
// without hits left out), phrases in order of first occurrence.
using PhraseGroup = std::pair<std::string_view, std::vector<std::string_view>>;
std::vector<PhraseGroup> GroupPhrases(const std::vector<PhraseHit>& hits, const PhraseTable& table);

// The first `n` of `phrases`, joined with ", ".
std::string JoinFirst(const std::vector<std::string_view>& phrases, std::size_t n);

}  // namespace korvane::rules::german

#endif  // KORVANE_INTERNAL_SCANNER_RULES_GERMAN_PHRASEDENSITY_H_
