/*
 * Measures how densely a table of phrases occurs. The text has its bold markers stripped and is
 * lower-cased through Lowered. It is then searched for every phrase of a PhraseTable in one pass,
 * keyed by each phrase's first two bytes. Hits that lie inside other hits are dropped. The rest
 * are counted per thousand words and graded, and each kept hit's position is carried back through
 * the lower-casing shifts and then the bold stripping to the document. PlacedFinding, GroupPhrases
 * and JoinFirst turn the measure into a finding and its summary.
 */
#include "internal/scanner/rules/german/phrasedensity.h"

#include <algorithm>
#include <string>

#include "internal/scanner/rules/german/lowercase.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::german {
namespace {

// Fewer kept hits than this never report, however short the text.
constexpr std::int64_t kMinHits = 3;
constexpr double kMinDensity = 3;
constexpr double kMediumDensity = 5;
constexpr double kHighDensity = 8;
// Passed to textutil::NewFinding as the width of the context around the first hit.
constexpr std::int64_t kContextWidth = 200;

// The limits are inclusive: 5.0 is medium and 4.99 is low.
scanner::Confidence ForDensity(double density) {
  if (density >= kHighDensity) return scanner::Confidence::kHigh;
  if (density >= kMediumDensity) return scanner::Confidence::kMedium;
  return scanner::Confidence::kLow;
}

// A phrase's first two bytes, the index into a PhraseTable.
std::size_t Key(std::string_view s, std::size_t at) {
  // Key = first byte * 256 + second byte, so it ranges from 0 to 65535. at + 1 must lie inside s.
  return static_cast<std::size_t>(static_cast<unsigned char>(s[at])) << 8 | static_cast<unsigned char>(s[at + 1]);
}

}  // namespace

// After the first loop, key_start_[k + 1] holds how many rows have key k. The prefix sums turn
// these counts into start indexes, and `filled` holds the next free slot of each key. Rows that
// share a key therefore sit side by side in table order.
PhraseTable::PhraseTable(std::span<const PhraseRow> rows) : rows_(rows), key_start_(kKeys + 1, 0) {
  // A counting sort of the row indexes by key.
  for (const PhraseRow& row : rows_) ++key_start_[Key(row.phrase, 0) + 1];
  for (std::size_t k = 0; k < kKeys; ++k) key_start_[k + 1] += key_start_[k];
  by_key_.resize(rows_.size());
  std::vector<std::uint32_t> filled(key_start_.begin(), key_start_.end() - 1);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    by_key_[filled[Key(rows_[i].phrase, 0)]++] = static_cast<std::uint32_t>(i);
  }
}

std::vector<PhraseTable::Occurrence> PhraseTable::FindAll(std::string_view text) const {
  std::vector<Occurrence> out;
  // Where each phrase may next occur: behind its previous occurrence.
  std::vector<std::size_t> next(rows_.size(), 0);
  // Stops one byte early because Key reads two bytes. This loses nothing, since every phrase has
  // at least two bytes.
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    const std::size_t key = Key(text, at);
    for (std::uint32_t i = key_start_[key]; i < key_start_[key + 1]; ++i) {
      const std::size_t row = by_key_[i];
      const std::string_view phrase = rows_[row].phrase;
      // substr clips at the text's end, so a phrase that runs past the end does not match.
      // next[row] keeps occurrences of the same phrase apart: in "zudemzudemzudem" "zudem" is hit
      // three times, and "aa" in "aaa" is hit only at 0. Different phrases may still overlap.
      if (at < next[row] || text.substr(at, phrase.size()) != phrase) continue;
      next[row] = at + phrase.size();
      // Occurrences come out ordered by start, because `at` only grows. At one start they follow
      // the row order within the key.
      out.push_back({row, static_cast<std::int64_t>(at), static_cast<std::int64_t>(next[row])});
    }
  }
  return out;
}

std::optional<PhraseDensity> MeasurePhrases(std::string_view text, const PhraseTable& table) {
  textutil::BoldStripped stripped = textutil::StripBold(text);
  const Lowered lowered(std::move(stripped.Text));

  // Ranges are taken in the lower-cased text, where they are exact.
  const std::vector<PhraseTable::Occurrence> found = table.FindAll(lowered.text());
  std::vector<textutil::Span> spans;
  spans.reserve(found.size());
  for (const auto& o : found) spans.push_back({o.start, o.end});
  // Keeps the indexes of the spans that do not lie inside another span, which is how
  // "beeindruckend" inside "nachhaltig beeindruckend" drops out.
  const std::vector<std::size_t> kept = textutil::FilterContainedSpans(spans);
  // Checked before the words are counted, so two hits never report, even in a two-word text.
  if (static_cast<std::int64_t>(kept.size()) < kMinHits) return std::nullopt;

  PhraseDensity m;
  // Lower-casing keeps each character's category, so the word count equals that of the stripped
  // text.
  m.words = textutil::CountWords(lowered.text());  // as many as in the stripped text
  if (m.words == 0) return std::nullopt;
  // No floor of 1000 words here: 3 hits in 600 words give 5.0, which is medium, 3 hits in 1001
  // words give 2.997, which reports nothing, and 3 hits in 20 words give 150.
  m.density = static_cast<double>(kept.size()) * 1000.0 / static_cast<double>(m.words);
  if (m.density < kMinDensity) return std::nullopt;
  m.confidence = ForDensity(m.density);
  m.hits.reserve(kept.size());
  // First step back: from the lower-cased text to the bold-stripped text.
  for (std::size_t i : kept) m.hits.push_back({&table.rows()[found[i].row], lowered.SourceOffset(found[i].start)});
  // Second step: from the stripped text to the document. The order matters, because SourceOffset
  // yields stripped positions, which are what OriginalOffset takes.
  m.offset = stripped.OriginalOffset(m.hits.front().offset);
  // The phrase's own byte length, not re-measured in the document: for "İ **darüber** hinaus" the
  // length is 15, the length of "darüber hinaus".
  m.length = static_cast<std::int64_t>(m.hits.front().row->phrase.size());
  return m;
}

// The measure's confidence, offset and length replace whatever the caller put into those parts.
scanner::Finding PlacedFinding(const textutil::ScanText& text, const PhraseDensity& m, textutil::FindingParts parts) {
  parts.Confidence = m.confidence;
  parts.Offset = m.offset;
  parts.Length = m.length;
  return textutil::NewFinding(text, kContextWidth, std::move(parts));
}

std::vector<PhraseGroup> GroupPhrases(const std::vector<PhraseHit>& hits, const PhraseTable& table) {
  std::vector<PhraseGroup> groups;
  // A new group starts whenever a row's group differs from the previous row's, so each group must
  // be listed in one contiguous run of rows to appear only once.
  for (const PhraseRow& row : table.rows()) {
    if (groups.empty() || groups.back().first != row.group) groups.push_back({row.group, {}});
  }
  for (const PhraseHit& hit : hits) {
    // The first group with that name. Every hit's group was added in the loop above when the hit
    // comes from this table.
    auto group = std::ranges::find(groups, hit.row->group, &PhraseGroup::first);
    // Repeated phrases are listed once. Since the hits are in order of position, the phrases keep
    // the order of their first occurrence.
    if (std::ranges::find(group->second, hit.row->phrase) == group->second.end()) {
      group->second.push_back(hit.row->phrase);
    }
  }
  std::erase_if(groups, [](const PhraseGroup& g) { return g.second.empty(); });
  return groups;
}

std::string JoinFirst(const std::vector<std::string_view>& phrases, std::size_t n) {
  std::string joined;
  // An n larger than the list takes all phrases, and n = 0 gives an empty string.
  for (std::size_t i = 0; i < phrases.size() && i < n; ++i) {
    if (i > 0) joined += ", ";
    joined += phrases[i];
  }
  return joined;
}

}  // namespace korvane::rules::german
