/*
 * Builds the exact plain standard-output texts that the end-to-end tests compare korvane's output
 * against, from a Messages catalogue and the terminal layer's prefix, width and box renderers.
 * Each finding is a ShownFinding: Block turns one into numbered, labelled lines, FindingsSection
 * joins the blocks in the given order, and SummaryBox counts them by confidence. Raw fixture text
 * is cleaned and truncated here as the program does, so tests can hold text as written.
 */
#include "tests/e2e/expect.h"

#include "internal/platform/term/box.h"
#include "internal/platform/term/printers.h"
#include "internal/platform/term/width.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::e2e {
namespace {

// Runs of ASCII white space become one blank, Unicode white space is
// trimmed at both ends. The fixtures hold no page markers.
std::string Clean(std::string_view text) {
  // A blank is added only before a following character and only once output has begun, so leading
  // and trailing ASCII runs vanish: "  a \n b  " gives "a b".
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return std::string(unicode::TrimSpace(out));
}

// The first `limit` code points and "..." when the text is longer.
std::string Truncate(std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  // count grows by one code point each time DecodeRune moves i on. With limit 2, "äbc" stops at
  // byte 3 and gives "äb...". Text of exactly `limit` code points ends the loop first and is
  // returned whole.
  for (std::size_t i = 0; i < text.size(); ++count) {
    if (count == limit) return std::string(text.substr(0, i)) + "...";
    i += static_cast<std::size_t>(unicode::DecodeRune(text, i).size);
  }
  return std::string(text);
}

std::string Badge(const Messages& m, int confidence) {
  // Any value other than 1 or 2, negatives included, gets the low badge.
  switch (confidence) {
    case 2:
      return m.BadgeHigh;
    case 1:
      return m.BadgeMedium;
    default:
      return m.BadgeLow;
  }
}

std::string Block(const Messages& m, std::size_t index, const ShownFinding& f, bool verbose) {
  std::string out = "#";
  out += std::to_string(index) + "  " + Badge(m, f.confidence) + "  " + f.rule_id + "\n";
  out += "   " + Clean(m.FormatFinding(f.description_key, f.description, f.args)) + "\n";
  if (!f.heading.empty()) out += "   " + m.LabelSection + " " + Clean(f.heading) + "\n";
  const std::string match = Clean(f.match);
  out += "   " + m.LabelMatch + " " + match + "\n";
  const std::string context = Clean(f.context);
  // The context is framed by "..." on both sides, apart from Truncate's own "...".
  if (!context.empty()) out += "   " + m.LabelContext + " ..." + Truncate(context, 200) + "...\n";
  // Pages below 1, such as the default 0, show the unknown label.
  out += "   " + m.LabelPage + " " + (f.page < 1 ? m.LabelUnknown : std::to_string(f.page)) + "\n";
  // The full section is shown only in verbose mode, cut at 300 code points.
  if (verbose && !f.section.empty()) out += "   " + m.LabelFullSection + " " + Truncate(Clean(f.section), 300) + "\n";
  return out + "\n";
}

}  // namespace

std::string ErrorLine(std::string_view text) { return term::PrefixLine(term::Prefix::kError, text, false); }
std::string ErrorLinePrefix(std::string_view text) {
  std::string line = ErrorLine(text);
  // This drops the line feed that ends the line, so the result is a prefix of a line whose message
  // goes on.
  line.pop_back();
  return line;
}
std::string SuccessLine(std::string_view text) { return term::PrefixLine(term::Prefix::kSuccess, text, false); }
std::string WarningLine(std::string_view text) { return term::PrefixLine(term::Prefix::kWarning, text, false); }
std::string InfoLine(std::string_view text) { return term::PrefixLine(term::Prefix::kInfo, text, false); }

std::string Banner(const Messages& m) {
  constexpr std::size_t kMargin = 5;
  const std::string margin(kMargin, ' ');
  const std::string line = margin + m.BannerTitle + margin;
  // The blank rows are as wide as the title line in display columns, not bytes, so titles with
  // multibyte characters still line up.
  const std::string blank(static_cast<std::size_t>(term::DisplayWidth(line)), ' ');
  return blank + "\n" + line + "\n" + blank + "\n\n";
}

std::string LoadAndAnalysis(const Messages& m, std::int64_t characters, std::string_view mime_type,
                            std::int64_t findings) {
  return SuccessLine(format::Sprintf(m.SpinnerLoadSuccess, {characters, std::string(mime_type)})) +
         SuccessLine(format::Sprintf(m.SpinnerAnalysisComplete, {findings}));
}

std::string FindingsSection(const Messages& m, const std::vector<ShownFinding>& findings, bool verbose) {
  std::string out = "\n# " + m.FindingsTitle + "\n\n";
  for (std::size_t i = 0; i < findings.size(); ++i) out += Block(m, i + 1, findings[i], verbose);
  return out;
}

std::string SummaryBox(const Messages& m, const std::vector<ShownFinding>& findings) {
  std::int64_t counts[3] = {0, 0, 0};
  for (const ShownFinding& f : findings) {
    // A confidence outside 0..2 still counts in the total from findings.size() but in no row.
    if (f.confidence >= 0 && f.confidence <= 2) ++counts[f.confidence];
  }
  const std::string text = m.SummaryTotal + " " +
                           format::Sprintf(m.SummaryTotalCount, {static_cast<std::int64_t>(findings.size())}) + "\n\n" +
                           "  " + std::to_string(counts[2]) + "  " + m.SummaryHigh + "\n" +  //
                           "  " + std::to_string(counts[1]) + "  " + m.SummaryMedium + "\n" + "  " +
                           std::to_string(counts[0]) + "  " + m.SummaryLow;
  return term::RenderBox(text, {.title = m.SummaryBoxTitle, .left_padding = 3, .right_padding = 3});
}

std::string CleanBox(const Messages& m) { return term::RenderBox(m.ResultClean, {.title = m.ResultBoxTitle}); }

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final line feed gives no empty last line. "a\n\nb" gives "a", "", "b", and empty text gives
  // no lines.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ShownFinding Shown(int confidence, const std::string& rule_id, std::vector<format::Arg> args, std::string heading,
                   std::string match, std::string context) {
  ShownFinding f;
  f.confidence = confidence;
  f.rule_id = rule_id;
  // The description stays empty and the page stays 0, so the block shows the unknown page.
  f.description_key = rule_id;
  f.args = std::move(args);
  f.heading = std::move(heading);
  f.match = std::move(match);
  f.context = std::move(context);
  return f;
}

}  // namespace korvane::e2e
