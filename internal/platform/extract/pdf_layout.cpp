#include "internal/platform/extract/pdf_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace korvane::extract {
namespace {

// A line set at least this much larger than the body text is a heading.
constexpr double kHeadingRatio = 1.15;
// Longer lines are body text even when set large (a pull quote, say).
constexpr std::size_t kMaxHeadingBytes = 200;
constexpr int kMaxHeadingLevel = 3;
// A vertical gap above a line of more than this share of its height starts
// a new paragraph (ordinary leading leaves about a fifth).
constexpr double kParagraphGap = 0.6;

constexpr std::array<std::string_view, 8> kBullets = {"•", "◦", "▪", "▫", "●", "‣", "–", "-"};

struct Line {
  std::vector<const Word*> words;
  double top = 0, bottom = 0;
  double font_size = 0;  // of most of its characters
  std::size_t bytes = 0;
  bool bullet = false;

  double height() const { return bottom - top; }
};

// Font sizes are compared at half-point resolution.
double RoundSize(double size) { return std::round(size * 2) / 2; }

bool StartsNewLine(const Word& prev, const Word& word) {
  double prev_mid = (prev.top + prev.bottom) / 2;
  double mid = (word.top + word.bottom) / 2;
  double tolerance = std::max(1.0, (prev.bottom - prev.top) / 2);
  return std::abs(mid - prev_mid) > tolerance || word.left + tolerance < prev.left;
}

double DominantSize(const std::vector<const Word*>& words) {
  std::map<double, std::size_t> weight;
  for (const Word* w : words) weight[RoundSize(w->font_size)] += w->text.size();
  return std::max_element(weight.begin(), weight.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

std::vector<Line> GroupLines(const PageWords& words) {
  std::vector<Line> lines;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Word& w = words[i];
    if (i == 0 || StartsNewLine(words[i - 1], w)) lines.push_back({{}, w.top, w.bottom});
    Line& line = lines.back();
    line.words.push_back(&w);
    line.top = std::min(line.top, w.top);
    line.bottom = std::max(line.bottom, w.bottom);
    line.bytes += w.text.size() + 1;
  }
  for (Line& line : lines) {
    line.font_size = DominantSize(line.words);
    const std::string& first = line.words.front()->text;
    line.bullet = line.words.size() > 1 && std::find(kBullets.begin(), kBullets.end(), first) != kBullets.end();
  }
  return lines;
}

// The size of most characters of the document.
double BodySize(const std::vector<std::vector<Line>>& pages) {
  std::map<double, std::size_t> weight;
  for (const auto& lines : pages)
    for (const Line& line : lines) weight[line.font_size] += line.bytes;
  if (weight.empty()) return 0;
  return std::max_element(weight.begin(), weight.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Heading level by font size: the largest heading size is level 1.
std::map<double, int, std::greater<>> HeadingLevels(const std::vector<std::vector<Line>>& pages, double body) {
  std::map<double, int, std::greater<>> levels;
  for (const auto& lines : pages)
    for (const Line& line : lines)
      if (line.font_size >= body * kHeadingRatio && line.bytes <= kMaxHeadingBytes) levels[line.font_size] = 0;
  int level = 0;
  for (auto& [size, lvl] : levels) lvl = std::min(++level, kMaxHeadingLevel);
  return levels;
}

// Appends words to a block, wrapping runs of bold words in "**" unless
// `plain` (headings are bold by their size already).
class BlockWriter {
 public:
  explicit BlockWriter(bool plain) : plain_(plain) {}

  void Add(const Word& w, bool line_start) {
    if (!text_.empty() && (line_start || space_pending_)) {
      // A word broken at a line end keeps its hyphen and joins its rest.
      bool hyphenated = line_start && text_.back() == '-' && text_.size() > 1 &&
                        std::isalpha(static_cast<unsigned char>(text_[text_.size() - 2]));
      if (!hyphenated) gap_ = true;
    }
    bool bold = w.bold && !plain_;
    if (bold != in_bold_) {
      if (in_bold_) text_ += "**";
      Flush();
      if (bold) text_ += "**";
      in_bold_ = bold;
    } else {
      Flush();
    }
    text_ += w.text;
    space_pending_ = w.space_after;
  }

  std::string Finish() {
    if (in_bold_) text_ += "**";
    return std::move(text_);
  }

 private:
  void Flush() {
    if (gap_) text_ += ' ';
    gap_ = false;
  }

  bool plain_;
  std::string text_;
  bool in_bold_ = false;
  bool gap_ = false;
  bool space_pending_ = false;
};

struct Block {
  std::string text;
  bool list_item = false;
};

std::string RenderPage(const std::vector<Line>& lines, const std::map<double, int, std::greater<>>& levels) {
  std::vector<Block> blocks;
  std::optional<BlockWriter> writer;
  int open_level = 0;  // heading level of the open block, 0 for body text
  bool open_list = false;
  auto close = [&] {
    if (!writer) return;
    std::string text = writer->Finish();
    if (open_level > 0) text = std::string(open_level, '#') + " " + text;
    if (open_list) text = "- " + text;
    blocks.push_back({std::move(text), open_list});
    writer.reset();
  };
  const Line* prev = nullptr;
  for (const Line& line : lines) {
    auto it = levels.find(line.font_size);
    int level = it == levels.end() ? 0 : it->second;
    bool gap = prev != nullptr && line.top - prev->bottom > kParagraphGap * line.height();
    if (!writer || level != open_level || gap || line.bullet) {
      close();
      writer.emplace(level > 0);
      open_level = level;
      open_list = line.bullet && level == 0;
    }
    std::size_t first = open_list && line.bullet ? 1 : 0;
    for (std::size_t i = first; i < line.words.size(); ++i) writer->Add(*line.words[i], i == first);
    prev = &line;
  }
  close();

  std::string out;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i > 0) out += blocks[i - 1].list_item && blocks[i].list_item ? "\n" : "\n\n";
    out += blocks[i].text;
  }
  return out;
}

}  // namespace

std::vector<std::string> RenderPages(const std::vector<PageWords>& pages) {
  std::vector<std::vector<Line>> lines;
  for (const PageWords& words : pages) lines.push_back(GroupLines(words));
  double body = BodySize(lines);
  auto levels = HeadingLevels(lines, body);
  std::vector<std::string> out;
  for (const auto& page_lines : lines) out.push_back(RenderPage(page_lines, levels));
  return out;
}

}  // namespace korvane::extract
