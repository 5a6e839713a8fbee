#include "internal/document/pdf/layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace korvane::extract {
namespace {

// --- Words --------------------------------------------------------------

// Two runs on one line are two words when the gap between them is wider
// than this share of the font size, as pdftotext decides it: kerning and a
// change of font inside a word leave less than a tenth of an em, the
// narrowest word space (a tight justified LaTeX line) about 0.22 em.
constexpr double kWordGap = 0.15;
// The text after a raised footnote mark, set this share of the mark's font
// size off its baseline, is a word of its own; the mark, raised less than
// that against the larger word before it, stays with that word.
constexpr double kBaselineShift = 0.5;
// The same text drawn again within this share of the font size (fake bold,
// a shadow) is read once.
constexpr double kRedrawn = 0.1;

bool WordSpaceBetween(const Word& prev, const Word& word) {
  return word.left - prev.right > kWordGap * prev.font_size ||
         std::abs(word.baseline - prev.baseline) >= kBaselineShift * prev.font_size;
}

// Where a page piles words at one place (hostile input), only this many of
// them are compared with a word: a line or page must not cost the square of
// its words.
constexpr int kMaxLooks = 16;

// Whether `look` says yes to one of the items of `index` keyed within
// `reach` of `key`; it is shown kMaxLooks of them at most.
template <typename T, typename F>
bool AnyNear(const std::multimap<double, T>& index, double key, double reach, F look) {
  if (!std::isfinite(key)) return false;
  int looks = 0;
  for (auto it = index.lower_bound(key - reach); it != index.end() && it->first <= key + reach && looks < kMaxLooks;
       ++it, ++looks) {
    if (look(it->second)) return true;
  }
  return false;
}

// The words of the line being grouped, by where they begin, to tell text
// drawn again.
class DrawnOnLine {
 public:
  void Clear() { by_left_.clear(); }

  bool Redraws(const Word& w) const {
    const double slack = kRedrawn * w.font_size;
    return AnyNear(by_left_, w.left, slack, [&](const Word* seen) {
      return std::abs(seen->right - w.right) < slack && std::abs(seen->top - w.top) < 2 * slack && seen->text == w.text;
    });
  }

  void Add(const Word& w) {
    if (std::isfinite(w.left)) by_left_.emplace(w.left, &w);
  }

 private:
  std::multimap<double, const Word*> by_left_;
};

// --- Opening quotes -----------------------------------------------------

// LaTeX's old font encoding has no „ or ‚. It draws the closing quote ” (or
// ’’) and ’ lowered by the quote's height less a comma's, where the opening
// quote stands: about 0.58 em in Computer Modern, Latin Modern and Times,
// 0.6 em at 12 points. The text layer still names the closing quote. A
// glyph lowered less (the E of the TeX logo, 0.22 em) or more (the next
// line, 1.2 em), or set in another size (a subscript), is no such quote.
constexpr double kLeastQuoteDrop = 0.45;
constexpr double kMostQuoteDrop = 0.75;
// The quote and the word beside it on its line are set in one size, within
// this share...
constexpr double kSameSize = 0.05;
// ...and stand at most this many ems apart (a quote shown alone, in a
// table of quotes, stands a word space from its neighbours).
constexpr double kQuoteReach = 2;

struct LoweredQuote {
  std::string_view drawn;
  std::string_view shown;
};
constexpr std::array<LoweredQuote, 3> kLoweredQuotes = {{{"”", "„"}, {"’’", "„"}, {"’", "‚"}}};

// How far `quote` is drawn below the baseline of `word`, the run drawn
// right before or after it (`after`), when that is the drop of a lowered
// quote beside a word of its line.
std::optional<double> QuoteDrop(const Word& quote, const Word& word, bool after) {
  const double size = quote.font_size;
  const double drop = quote.baseline - word.baseline;
  const double gap = after ? word.left - quote.right : quote.left - word.right;
  const bool beside = after ? word.left >= quote.left : word.right <= quote.right;
  if (std::abs(word.font_size - size) <= kSameSize * size && drop >= kLeastQuoteDrop * size &&
      drop <= kMostQuoteDrop * size && beside && gap <= kQuoteReach * size) {
    return drop;
  }
  return std::nullopt;
}

// Each lowered closing quote becomes the opening quote that the page shows,
// moved up to the baseline of its line, so that it stays there, before the
// word it opens.
void RaiseLoweredQuotes(PageWords& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    Word& quote = words[i];
    const auto kind = std::find_if(kLoweredQuotes.begin(), kLoweredQuotes.end(),
                                   [&](const LoweredQuote& q) { return q.drawn == quote.text; });
    if (kind == kLoweredQuotes.end()) continue;
    std::optional<double> drop;
    if (i + 1 < words.size()) drop = QuoteDrop(quote, words[i + 1], /*after=*/true);
    if (!drop && i > 0) drop = QuoteDrop(quote, words[i - 1], /*after=*/false);
    if (!drop) continue;
    quote.text = kind->shown;
    quote.top -= *drop;
    quote.bottom -= *drop;
    quote.baseline -= *drop;
  }
}

// --- Lines --------------------------------------------------------------

constexpr std::array<std::string_view, 8> kBullets = {"•", "◦", "▪", "▫", "●", "‣", "–", "-"};

enum class Marker { kNone, kBullet, kNumber };

struct Line {
  std::vector<const Word*> words;
  double top = 0, bottom = 0;
  double font_size = 0;  // of most of its characters
  std::size_t bytes = 0;
  Marker marker = Marker::kNone;
  int number = 0;         // of a numbered marker
  double text_left = 0;   // where its text begins, after a list marker
  int level = 0;          // heading level, 0 for body text
  bool numbered = false;  // a heading that begins with its number

  double height() const { return bottom - top; }
};

// Font sizes are compared at half-point resolution.
double RoundSize(double size) { return std::round(size * 2) / 2; }

bool StartsNewLine(const Line& line, const Word& word) {
  const double mid = (word.top + word.bottom) / 2;
  const double line_mid = (line.top + line.bottom) / 2;
  const double tolerance = std::max(1.0, line.height() / 2);
  return std::abs(mid - line_mid) > tolerance || word.left + tolerance < line.words.back()->left;
}

// The key of the largest weight.
template <typename Key>
Key MostWeighty(const std::map<Key, std::size_t>& weight) {
  return std::max_element(weight.begin(), weight.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

double DominantSize(const std::vector<const Word*>& words) {
  std::map<double, std::size_t> weight;
  for (const Word* w : words) weight[RoundSize(w->font_size)] += w->text.size();
  return MostWeighty(weight);
}

// A list number: "1." or "1)", up to three digits.
std::optional<int> ListNumber(std::string_view text) {
  if (text.size() < 2 || text.size() > 4 || (text.back() != '.' && text.back() != ')')) return std::nullopt;
  int number = 0;
  for (char c : text.substr(0, text.size() - 1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

bool IsMarker(const Word& w) {
  return std::find(kBullets.begin(), kBullets.end(), w.text) != kBullets.end() || ListNumber(w.text).has_value();
}

void ClassifyMarker(Line& line) {
  line.text_left = line.words.front()->left;
  if (line.words.size() < 2 || !IsMarker(*line.words.front())) return;
  if (auto number = ListNumber(line.words.front()->text)) {
    line.marker = Marker::kNumber;
    line.number = *number;
  } else {
    line.marker = Marker::kBullet;
  }
  line.text_left = line.words[1]->left;
}

void AddToLine(Line& line, const Word& w, bool front) {
  line.words.insert(front ? line.words.begin() : line.words.end(), &w);
  line.top = std::min(line.top, w.top);
  line.bottom = std::max(line.bottom, w.bottom);
  line.bytes += w.text.size() + 1;
}

// A list marker stands at most this many ems before its item's text.
constexpr double kMarkerReach = 3;

// Some producers (WeasyPrint) draw a page's list markers after its text:
// each goes back to the front of the line it stands before.
void ReattachMarkers(std::vector<Line>& lines) {
  auto only_markers = [](const Line& line) {
    return std::all_of(line.words.begin(), line.words.end(), [](const Word* w) { return IsMarker(*w); });
  };
  auto mid = [](const auto& box) { return (box.top + box.bottom) / 2; };
  // The lines of text by their middle, where a marker's line is looked for.
  std::multimap<double, Line*> by_mid;
  for (Line& line : lines) {
    if (!only_markers(line) && std::isfinite(mid(line))) by_mid.emplace(mid(line), &line);
  }
  auto stands_before = [&](const Word& marker, const Line& line) {
    const Word& first = *line.words.front();
    const double tolerance = std::max(1.0, line.height() / 2);
    return !IsMarker(first) && first.left > marker.right &&
           first.left - marker.right < kMarkerReach * marker.font_size &&
           std::abs(mid(marker) - mid(line)) <= tolerance;
  };
  for (Line& orphans : lines) {
    if (!only_markers(orphans)) continue;
    std::vector<const Word*> kept;
    for (const Word* marker : orphans.words) {
      const double reach = std::max(1.0, 2 * (marker->bottom - marker->top));
      const bool attached = AnyNear(by_mid, mid(*marker), reach, [&](Line* line) {
        if (!stands_before(*marker, *line)) return false;
        AddToLine(*line, *marker, /*front=*/true);
        return true;
      });
      if (!attached) kept.push_back(marker);
    }
    orphans.words = std::move(kept);
  }
  std::erase_if(lines, [](const Line& line) { return line.words.empty(); });
}

std::vector<Line> GroupLines(const PageWords& words) {
  std::vector<Line> lines;
  DrawnOnLine drawn;
  for (const Word& w : words) {
    if (!lines.empty() && drawn.Redraws(w)) continue;
    if (lines.empty() || StartsNewLine(lines.back(), w)) {
      Line& line = lines.emplace_back();
      line.top = w.top;
      line.bottom = w.bottom;
      drawn.Clear();
    }
    AddToLine(lines.back(), w, /*front=*/false);
    drawn.Add(w);
  }
  ReattachMarkers(lines);
  for (Line& line : lines) {
    line.font_size = DominantSize(line.words);
    ClassifyMarker(line);
  }
  return lines;
}

using Pages = std::vector<std::vector<Line>>;

template <typename F>
void ForEachLine(Pages& pages, F f) {
  for (auto& lines : pages)
    for (Line& line : lines) f(line);
}

// The size of most characters of the document.
double BodySize(Pages& pages) {
  std::map<double, std::size_t> weight;
  ForEachLine(pages, [&](const Line& line) { weight[line.font_size] += line.bytes; });
  return weight.empty() ? 0 : MostWeighty(weight);
}

// --- Headings -----------------------------------------------------------

// A line set at least this much larger than the body text is a heading.
constexpr double kHeadingRatio = 1.15;
// Longer lines are body text even when set large (a pull quote, say).
constexpr std::size_t kMaxHeadingBytes = 200;
// Levels by size alone go down to "###"; numbers go as deep as Markdown.
constexpr int kMaxSizeLevel = 3;
constexpr int kMaxNumberLevel = 6;

// How deep a heading's number goes ("2" 1, "2.3" and "2.3." 2), 0 when its
// first word is none: one- or two-digit numbers parted by full stops.
int NumberDepth(const Line& line) {
  if (line.words.size() < 2) return 0;
  std::string_view text = line.words.front()->text;
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  int depth = 0;
  std::size_t digits = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (++digits > 2) return 0;
    } else if (c == '.' && digits > 0) {
      ++depth;
      digits = 0;
    } else {
      return 0;
    }
  }
  return digits > 0 ? depth + 1 : 0;
}

// Sets each line's heading level. Where the document numbers its headings
// ("1", "1.1"; two of them at least), a numbered heading is as deep as its
// number, and a size at which numbered headings stand is as deep as most of
// them; a size without takes the level below every larger size. Without
// numbers that ranks the sizes: the largest is "#". A stylesheet may set
// sections larger than chapters; the numbers still say which is which.
void SetHeadingLevels(Pages& pages, double body) {
  auto heading = [&](const Line& line) {
    return line.font_size >= body * kHeadingRatio && line.bytes <= kMaxHeadingBytes;
  };
  std::map<double, std::map<int, std::size_t>, std::greater<>> depths;  // size -> depth -> count
  int numbered = 0;
  ForEachLine(pages, [&](const Line& line) {
    if (!heading(line)) return;
    auto& at_size = depths[line.font_size];
    if (int depth = NumberDepth(line); depth > 0) {
      ++at_size[depth];
      ++numbered;
    }
  });
  const bool by_number = numbered >= 2;
  std::map<double, int, std::greater<>> levels;
  int deepest = 0;
  for (const auto& [size, counts] : depths) {
    int level = std::min(deepest + 1, kMaxSizeLevel);
    if (by_number && !counts.empty()) {
      level = MostWeighty(counts);
    }
    levels[size] = std::min(level, kMaxNumberLevel);
    deepest = std::max(deepest, levels[size]);
  }
  ForEachLine(pages, [&](Line& line) {
    if (!heading(line)) return;
    const int depth = by_number ? NumberDepth(line) : 0;
    line.numbered = depth > 0;
    line.level = depth > 0 ? std::min(depth, kMaxNumberLevel) : levels[line.font_size];
  });
}

// --- Lists --------------------------------------------------------------

// Items of one list begin their text at the same place, within this.
constexpr double kListAlign = 1.5;

// A numbered marker makes a list item only beside another item of the list:
// the marker before or after it in the document counts on or back by one,
// and their texts begin at the same place. A date or a number that a
// paragraph's line happens to begin with ("15. Januar") stands alone, and
// so do footnotes, which are set smaller than the body text.
void ConfirmNumberedItems(Pages& pages, double body) {
  std::vector<Line*> candidates;
  ForEachLine(pages, [&](Line& line) {
    if (line.marker == Marker::kNumber && line.level == 0 && line.font_size >= body) candidates.push_back(&line);
  });
  auto neighbours = [](const Line* a, const Line* b) {
    return std::abs(a->number - b->number) == 1 && std::abs(a->text_left - b->text_left) <= kListAlign;
  };
  std::vector<bool> confirmed(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    confirmed[i] = (i > 0 && neighbours(candidates[i - 1], candidates[i])) ||
                   (i + 1 < candidates.size() && neighbours(candidates[i], candidates[i + 1]));
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (confirmed[i]) continue;
    candidates[i]->marker = Marker::kNone;
    candidates[i]->text_left = candidates[i]->words.front()->left;
  }
  ForEachLine(pages, [&](Line& line) {
    if (line.marker == Marker::kNumber && (line.level > 0 || line.font_size < body)) {
      line.marker = Marker::kNone;
      line.text_left = line.words.front()->left;
    }
  });
}

// --- Paragraphs ---------------------------------------------------------

// A vertical gap above a line of more than this share of its height starts
// a new paragraph (single-spaced text leaves about a fifth)...
constexpr double kParagraphGap = 0.6;
// ...and, in text set with wider spacing, one of this share more than the
// document's usual gap between the lines of a paragraph.
constexpr double kExtraGap = 0.4;
// A line indented by this share of its font size against the lines around
// it begins a paragraph (LaTeX indents by 1.5 em, without a gap).
constexpr double kIndent = 0.8;

// The gap above a line that starts a paragraph, as a share of its height.
double ParagraphGap(Pages& pages, double body) {
  std::map<double, std::size_t> count;  // gap in twentieths of a line's height
  for (const auto& lines : pages) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const Line& line = lines[i];
      if (line.font_size != body || lines[i - 1].font_size != body || line.height() <= 0) continue;
      const double gap = (line.top - lines[i - 1].bottom) / line.height();
      if (gap >= 0 && gap < 1.5) ++count[std::round(gap * 20) / 20];
    }
  }
  return count.empty() ? kParagraphGap : std::max(kParagraphGap, MostWeighty(count) + kExtraGap);
}

// --- Markdown -----------------------------------------------------------

// Appends words to a block, with a space where one parts them and runs of
// bold words in "**" unless `plain` (headings are bold by their size
// already).
class BlockWriter {
 public:
  void Start(bool plain) {
    plain_ = plain;
    text_.clear();
    prev_ = nullptr;
    in_bold_ = gap_ = false;
  }

  void Add(const Word& w, bool line_start) {
    if (!text_.empty()) {
      // A word broken at a line end keeps its hyphen and joins its rest.
      const bool hyphenated = line_start && text_.back() == '-' && text_.size() > 1 && EndsInLetter(text_.size() - 1);
      if (line_start ? !hyphenated : WordSpaceBetween(*prev_, w)) gap_ = true;
    }
    const bool bold = w.bold && !plain_;
    if (bold != in_bold_) {
      if (in_bold_) text_ += "**";
      Flush();
      if (bold) text_ += "**";
      in_bold_ = bold;
    } else {
      Flush();
    }
    text_ += w.text;
    prev_ = &w;
  }

  std::string Finish() {
    if (in_bold_) text_ += "**";
    in_bold_ = false;
    return std::move(text_);
  }

 private:
  // Whether the text before `end` ends in a letter ("Tä" too: any
  // character beyond ASCII counts, as no mark of German punctuation
  // stands before a hyphen).
  bool EndsInLetter(std::size_t end) const {
    const auto c = static_cast<unsigned char>(text_[end - 1]);
    return c >= 0x80 || std::isalpha(c);
  }

  void Flush() {
    if (gap_) text_ += ' ';
    gap_ = false;
  }

  bool plain_ = false;
  std::string text_;
  const Word* prev_ = nullptr;
  bool in_bold_ = false;
  bool gap_ = false;
};

// The Markdown that a block opened by `line` begins with.
std::string Prefix(const Line& line) {
  if (line.level > 0) return std::string(static_cast<std::size_t>(line.level), '#') + " ";
  if (line.marker == Marker::kBullet) return "- ";
  if (line.marker == Marker::kNumber) return line.words.front()->text + " ";
  return "";
}

// What a block began with, to tell whether the next line continues it.
struct OpenBlock {
  int level = 0;
  double font_size = 0;
  Marker marker = Marker::kNone;
  double left = 0;  // of the marker of a list item
};

class PageWriter {
 public:
  explicit PageWriter(double paragraph_gap) : paragraph_gap_(paragraph_gap) {}

  std::string Render(const std::vector<Line>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      if (!open_block_ || !Continues(line, lines[i - 1], i + 1 < lines.size() ? &lines[i + 1] : nullptr)) {
        Close();
        open_block_ = true;
        writer_.Start(line.level > 0);
        open_ = {line.level, line.font_size, line.marker, line.words.front()->left};
        prefix_ = Prefix(line);
      }
      const std::size_t first = line.marker != Marker::kNone && line.level == 0 ? 1 : 0;
      for (std::size_t k = first; k < line.words.size(); ++k) writer_.Add(*line.words[k], k == first);
    }
    Close();
    std::string out;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      if (i > 0) out += blocks_[i - 1].list_item && blocks_[i].list_item ? "\n" : "\n\n";
      out += blocks_[i].text;
    }
    return out;
  }

 private:
  struct Block {
    std::string text;
    bool list_item = false;
  };

  // Whether `line` goes on with the open block: a wrapped line of its
  // heading, paragraph or list item.
  bool Continues(const Line& line, const Line& prev, const Line* next) const {
    if (line.marker != Marker::kNone) return false;
    // A line above the one before it is in another column, or a running
    // header drawn after the page's text.
    if (line.top < prev.top || line.top - prev.bottom > paragraph_gap_ * line.height()) return false;
    if (open_.level > 0) return line.level > 0 && !line.numbered && line.font_size == open_.font_size;
    if (line.level > 0) return false;
    // A list item's wrapped lines stand under its text, or under its marker
    // where the marker stands in the text.
    if (open_.marker != Marker::kNone) return line.text_left >= open_.left - kListAlign;
    const double indent = kIndent * line.font_size;
    // Indented against the line before, and against the line after unless
    // that one opens a list item.
    const bool first_line_indent =
        line.text_left > prev.text_left + indent &&
        (next == nullptr || next->marker != Marker::kNone || next->words.front()->left < line.text_left - indent);
    return !first_line_indent;
  }

  void Close() {
    if (!open_block_) return;
    blocks_.push_back({prefix_ + writer_.Finish(), open_.level == 0 && open_.marker != Marker::kNone});
    open_block_ = false;
  }

  double paragraph_gap_;
  BlockWriter writer_;
  bool open_block_ = false;
  OpenBlock open_;
  std::string prefix_;
  std::vector<Block> blocks_;
};

}  // namespace

std::vector<std::string> RenderPages(std::vector<PageWords> pages) {
  Pages lines;
  for (PageWords& words : pages) {
    RaiseLoweredQuotes(words);
    lines.push_back(GroupLines(words));
  }
  const double body = BodySize(lines);
  SetHeadingLevels(lines, body);
  ConfirmNumberedItems(lines, body);
  const double paragraph_gap = ParagraphGap(lines, body);
  std::vector<std::string> out;
  for (const auto& page_lines : lines) out.push_back(PageWriter(paragraph_gap).Render(page_lines));
  return out;
}

}  // namespace korvane::extract
