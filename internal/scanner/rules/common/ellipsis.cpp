#include "internal/scanner/rules/common/ellipsis.h"

#include <cstdint>

#include "internal/platform/regex/regex.h"
#include "internal/scanner/rules/common/character_scan.h"

namespace korvane::rules::common {
namespace {

const regex::Pattern kDotRun(R"(\.{2,})");
const regex::Pattern kDotBesideEllipsis(R"(\.\x{2026}|\x{2026}\.)");

constexpr std::string_view kEllipsis = "\u2026";

constexpr textutil::RuneRule kTable[] = {
    {U'\u2026', "ellipsis", "ellipsis",
     "Unicode ellipsis (…) found — AI models produce the single-character ellipsis where students type "
     "three periods (...)",
     scanner::Confidence::kMedium},
};

// Short lines and lines with dot runs are tables of contents or leaders,
// where U+2026 comes from the layout rather than from the writer.
bool IsDotLeaderLine(std::string_view line) {
  std::size_t first = line.find(kEllipsis);
  if (first != std::string_view::npos && line.find(kEllipsis, first + kEllipsis.size()) != std::string_view::npos) {
    return true;
  }
  return regex::Contains(*kDotRun, line) || regex::Contains(*kDotBesideEllipsis, line) || line.size() < 20;
}

// Remembers the verdict for the line of the last occurrence: occurrences
// arrive in text order, so a long line is examined once, not once per
// occurrence.
class DotLeaderTest {
 public:
  bool operator()(std::string_view text, std::int64_t offset) {
    auto pos = static_cast<std::size_t>(offset);
    if (pos < line_start_ || pos >= line_end_) {
      std::size_t before = text.rfind('\n', pos);
      line_start_ = before == std::string_view::npos ? 0 : before + 1;
      std::size_t after = text.find('\n', pos);
      line_end_ = after == std::string_view::npos ? text.size() : after;
      verdict_ = IsDotLeaderLine(text.substr(line_start_, line_end_ - line_start_));
    }
    return verdict_;
  }

 private:
  std::size_t line_start_ = 0;
  std::size_t line_end_ = 0;
  bool verdict_ = false;
};

}  // namespace

std::string_view Ellipsis::ID() const { return "ellipsis"; }
std::string_view Ellipsis::Name() const { return "Unicode Ellipsis Detection"; }
std::string_view Ellipsis::Description() const {
  return "Detects Unicode ellipsis (…) — AI models use this instead of three periods";
}
std::vector<std::string> Ellipsis::Languages() const { return {}; }

StatusOr<std::vector<scanner::Finding>> Ellipsis::Scan(const Context&, const textutil::ScanText& text) const {
  DotLeaderTest on_dot_leader_line;
  return ScanRunesOutsideCode(
      text, kTable, [&](std::string_view t, std::int64_t offset, char32_t) { return !on_dot_leader_line(t, offset); });
}

}  // namespace korvane::rules::common
