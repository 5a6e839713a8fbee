#include "internal/scanner/rules/german/phrasedensity.h"

#include <algorithm>
#include <string>

#include "internal/scanner/rules/german/lowercase.h"
#include "internal/scanner/textutil/textutil.h"

namespace korvane::rules::german {
namespace {

constexpr std::int64_t kMinHits = 3;
constexpr double kMinDensity = 3;
constexpr double kMediumDensity = 5;
constexpr double kHighDensity = 8;
constexpr std::int64_t kContextWidth = 200;

scanner::Confidence ForDensity(double density) {
  if (density >= kHighDensity) return scanner::Confidence::kHigh;
  if (density >= kMediumDensity) return scanner::Confidence::kMedium;
  return scanner::Confidence::kLow;
}

}  // namespace

std::optional<PhraseDensity> MeasurePhrases(std::string_view text, std::span<const PhraseRow> table) {
  const textutil::BoldStripped stripped = textutil::StripBold(text);
  const Lowered lowered = LowerCase(stripped.Text);

  // Hits in table order, each row's hits left to right without overlap;
  // their ranges are taken in the lower-cased text, where they are exact.
  std::vector<const PhraseRow*> rows;
  std::vector<textutil::Span> spans;
  for (const PhraseRow& row : table) {
    for (std::size_t at = lowered.text.find(row.phrase); at != std::string::npos;
         at = lowered.text.find(row.phrase, at + row.phrase.size())) {
      rows.push_back(&row);
      spans.push_back({static_cast<std::int64_t>(at), static_cast<std::int64_t>(at + row.phrase.size())});
    }
  }
  const std::vector<std::size_t> kept = textutil::FilterContainedSpans(spans);
  if (static_cast<std::int64_t>(kept.size()) < kMinHits) return std::nullopt;

  PhraseDensity m;
  m.words = textutil::CountWords(stripped.Text);
  if (m.words == 0) return std::nullopt;
  m.density = static_cast<double>(kept.size()) * 1000.0 / static_cast<double>(m.words);
  if (m.density < kMinDensity) return std::nullopt;
  m.confidence = ForDensity(m.density);
  m.hits.reserve(kept.size());
  for (std::size_t i : kept) m.hits.push_back({rows[i], lowered.source[static_cast<std::size_t>(spans[i].Start)]});
  m.offset = stripped.OriginalOffset(m.hits.front().offset);
  m.length = static_cast<std::int64_t>(m.hits.front().row->phrase.size());
  return m;
}

scanner::Finding PlacedFinding(std::string_view text, const PhraseDensity& m) {
  scanner::Finding f;
  f.Confidence = m.confidence;
  f.Offset = m.offset;
  f.Length = m.length;
  f.Context = textutil::ExtractContext(text, m.offset, kContextWidth);
  return f;
}

std::vector<PhraseGroup> GroupPhrases(const std::vector<PhraseHit>& hits, std::span<const PhraseRow> table) {
  std::vector<PhraseGroup> groups;
  for (const PhraseRow& row : table) {
    if (groups.empty() || groups.back().first != row.group) groups.push_back({row.group, {}});
  }
  for (const PhraseHit& hit : hits) {
    auto group = std::ranges::find(groups, hit.row->group, &PhraseGroup::first);
    if (std::ranges::find(group->second, hit.row->phrase) == group->second.end()) {
      group->second.push_back(hit.row->phrase);
    }
  }
  std::erase_if(groups, [](const PhraseGroup& g) { return g.second.empty(); });
  return groups;
}

std::string JoinFirst(const std::vector<std::string_view>& phrases, std::size_t n) {
  std::string joined;
  for (std::size_t i = 0; i < phrases.size() && i < n; ++i) {
    if (i > 0) joined += ", ";
    joined += phrases[i];
  }
  return joined;
}

}  // namespace korvane::rules::german
