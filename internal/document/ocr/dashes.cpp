#include "internal/document/ocr/dashes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace korvane::extract {
namespace {

constexpr std::string_view kHyphen = "-";
constexpr std::string_view kEnDash = "\u2013";
constexpr std::string_view kEmDash = "\u2014";

// An em dash is at least this wide against the line's body, an en dash
// less. Measured on pages of Computer Modern, Latin Modern, Liberation
// Serif, DejaVu Serif and Sans at 150 and 300 dpi: en dashes 0.52 to 0.58,
// em dashes 0.88 (DejaVu's, the narrowest) to 1.14; on the scans and
// photos of bench/scans.sh en dashes up to 0.61, em dashes down to 0.78.
constexpr double kMinEmDashWidth = 0.68;
// A dash is a bar at most this thick against the line's body (thin bars
// blurred by a scan grow thicker) and at least twice as wide as thick.
constexpr double kMaxDashThickness = 1.0 / 3;
// How far past Tesseract's box a dash may reach, against the line's body:
// its box can hold as little as a third of a thin dash.
constexpr double kDashReach = 1.5;
// Where a dash is sought among letters, ink is what is darker than this
// share of the way from the darkest ink to the paper.
constexpr double kSeekDepth = 0.75;
// Ink and paper must differ by this much for the ink to be measured (in
// the dark corner of a photo they differ by 13).
constexpr int kMinContrast = 12;

bool IsDash(std::string_view text) { return text == kHyphen || text == kEnDash || text == kEmDash; }

// The region of the page around a box, and which of its pixels are ink.
class InkMask {
 public:
  // Ink is what is darker than `depth` of the way from the box's ink to
  // the paper.
  InkMask(const GreyView& image, const PixelBox& box, double body_height, double depth) {
    const int reach = static_cast<int>(std::ceil(kDashReach * body_height));
    const int pad = static_cast<int>(std::ceil(body_height / 4));
    left_ = std::max(0, box.left - reach);
    right_ = std::min(image.width - 1, box.right + reach);
    top_ = std::max(0, box.top - pad);
    bottom_ = std::min(image.height - 1, box.bottom + pad);
    if (left_ > right_ || top_ > bottom_) return;
    // Paper is what most of the region is; ink is the darkest in the box.
    std::vector<int> values;
    for (int y = top_; y <= bottom_; ++y)
      for (int x = left_; x <= right_; ++x) values.push_back(image.At(x, y));
    auto paper_at = values.begin() + static_cast<std::ptrdiff_t>(values.size() * 8 / 10);
    std::nth_element(values.begin(), paper_at, values.end());
    const int paper = *paper_at;
    std::vector<int> in_box;
    for (int y = std::max(box.top, top_); y <= std::min(box.bottom, bottom_); ++y)
      for (int x = std::max(box.left, left_); x <= std::min(box.right, right_); ++x) in_box.push_back(image.At(x, y));
    if (in_box.empty()) return;
    auto ink_at = in_box.begin() + static_cast<std::ptrdiff_t>(in_box.size() * 3 / 100);
    std::nth_element(in_box.begin(), ink_at, in_box.end());
    const int ink = *ink_at;
    if (paper - ink < kMinContrast) return;
    const int threshold = ink + static_cast<int>(depth * (paper - ink));
    dark_.resize(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()));
    for (int y = top_; y <= bottom_; ++y)
      for (int x = left_; x <= right_; ++x) dark_[Index(x, y)] = image.At(x, y) < threshold;
  }

  bool measurable() const { return !dark_.empty(); }
  int left() const { return left_; }
  int right() const { return right_; }
  bool Dark(int x, int y) const { return x >= left_ && x <= right_ && y >= top_ && y <= bottom_ && dark_[Index(x, y)]; }
  // Takes the ink connected to (x, y) out of the mask and gives its box.
  PixelBox TakeComponent(int x, int y) {
    PixelBox b{x, y, x, y};
    std::deque<std::pair<int, int>> open{{x, y}};
    dark_[Index(x, y)] = false;
    while (!open.empty()) {
      auto [px, py] = open.front();
      open.pop_front();
      b = {std::min(b.left, px), std::min(b.top, py), std::max(b.right, px), std::max(b.bottom, py)};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (!Dark(px + dx, py + dy)) continue;
          dark_[Index(px + dx, py + dy)] = false;
          open.emplace_back(px + dx, py + dy);
        }
    }
    return b;
  }

 private:
  int width() const { return right_ - left_ + 1; }
  int height() const { return bottom_ - top_ + 1; }
  std::size_t Index(int x, int y) const {
    return (static_cast<std::size_t>(y - top_) * static_cast<std::size_t>(width())) +
           static_cast<std::size_t>(x - left_);
  }

  int left_ = 0, right_ = -1, top_ = 0, bottom_ = -1;
  std::vector<bool> dark_;
};

// The box of the widest dash-shaped ink that reaches into `box`.
std::optional<PixelBox> WidestDash(const GreyView& image, const PixelBox& box, double body_height, double depth) {
  if (body_height <= 0) return std::nullopt;
  InkMask mask(image, box, body_height, depth);
  if (!mask.measurable()) return std::nullopt;
  const double max_thickness = std::max(2.0, kMaxDashThickness * body_height);
  std::optional<PixelBox> widest;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      if (!mask.Dark(x, y)) continue;
      const PixelBox ink = mask.TakeComponent(x, y);
      const int width = ink.right - ink.left + 1, thickness = ink.bottom - ink.top + 1;
      // Ink that runs out of the region is a rule or a line, not a dash.
      const bool inside = ink.left > mask.left() && ink.right < mask.right();
      if (!inside || thickness > max_thickness || width < 2 * thickness) continue;
      if (!widest || width > widest->right - widest->left + 1) widest = ink;
    }
  return widest;
}

}  // namespace

int GreyView::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 255;
  const std::uint32_t word = data[static_cast<std::ptrdiff_t>(y) * wpl + x / 4];
  return static_cast<int>((word >> (8 * (3 - x % 4))) & 0xff);
}

std::optional<InkSpan> DashInk(const GreyView& image, const PixelBox& box, double body_height) {
  // Halfway between ink and paper: the width that the eye sees.
  auto dash = WidestDash(image, box, body_height, 0.5);
  if (!dash) return std::nullopt;
  return InkSpan{dash->left, dash->right};
}

std::string_view DashOfWidth(int width, double body_height) {
  return width >= kMinEmDashWidth * body_height ? kEmDash : kEnDash;
}

bool HasWideDash(std::string_view word) {
  return word.find(kEnDash) != std::string_view::npos || word.find(kEmDash) != std::string_view::npos;
}

std::string WithPrintedDashes(const std::vector<OcrSymbol>& symbols, const PixelBox& word_box, const GreyView& image,
                              double body_height) {
  std::string word;
  for (std::size_t i = 0; i < symbols.size();) {
    if (!IsDash(symbols[i].text)) {
      word += symbols[i++].text;
      continue;
    }
    // A run of dashes: one printed dash when they all lie on the same ink.
    std::size_t end = i;
    std::vector<std::optional<InkSpan>> inks;
    bool wide = false;
    for (; end < symbols.size() && IsDash(symbols[end].text); ++end) {
      wide |= symbols[end].text != kHyphen;
      inks.push_back(DashInk(image, symbols[end].box, body_height));
    }
    // Tesseract may put a dash's box beside it, on the comma of "–," and
    // even its word's box beside it: the dash is near. Among letters,
    // whose darkness would hide a thin dash, it is sought closer to the
    // paper's lightness, then measured on its own.
    if (wide && std::none_of(inks.begin(), inks.end(), [](const auto& ink) { return ink.has_value(); })) {
      const int near = static_cast<int>(std::ceil(body_height));
      const PixelBox around{word_box.left - near, word_box.top, word_box.right + near, word_box.bottom};
      if (auto dash = WidestDash(image, around, body_height, kSeekDepth)) {
        inks.front() = DashInk(image, *dash, body_height);
      }
    }
    // A part too faint to measure (the end of a thin dash) joins the rest.
    const auto measured = std::find_if(inks.begin(), inks.end(), [](const auto& ink) { return ink.has_value(); });
    const bool one_dash = measured != inks.end() && std::all_of(inks.begin(), inks.end(), [&](const auto& ink) {
                            return !ink || ink == *measured;
                          });
    if (wide && one_dash) {
      word += DashOfWidth((*measured)->right - (*measured)->left + 1, body_height);
    } else {
      for (std::size_t k = i; k < end; ++k) {
        const auto& ink = inks[k - i];
        word += symbols[k].text == kHyphen || !ink ? std::string_view(symbols[k].text)
                                                   : DashOfWidth(ink->right - ink->left + 1, body_height);
      }
    }
    i = end;
  }
  return word;
}

}  // namespace korvane::extract
