/*
 * Builds the prefixed status lines, the header block and section titles, and writes them to the
 * current output. PrefixLine takes the label and SGR colours from kPrefixes by the Prefix value.
 * The Print* wrappers pass in whether the current output is styled. PrintHeader and PrintSection
 * get the same decision through Style::Sprint.
 */
#include "internal/platform/term/printers.h"

#include "internal/platform/term/output.h"
#include "internal/platform/term/width.h"

namespace korvane::term {
namespace {

struct PrefixLook {
  std::string_view label;
  std::string_view sgr;
};

// Indexed by Prefix.
constexpr PrefixLook kPrefixes[] = {
    {"INFO", "30;46"},
    {"WARNING", "30;43"},
    {"SUCCESS", "30;42"},
    {" ERROR ", "37;41;1"},
};

}  // namespace

std::string PrefixLine(Prefix prefix, std::string_view text, bool styled) {
  // The enum order must match kPrefixes; the cast gives indices 0 to 3.
  const PrefixLook& look = kPrefixes[static_cast<int>(prefix)];
  std::string badge = " ";
  badge.append(look.label).append(" ");
  // Only the badge is styled; the blank and the text after it stay plain.
  return Style(std::string(look.sgr)).Render(badge, styled) + " " + std::string(text) + "\n";
}

namespace {
void PrintPrefixed(Prefix prefix, std::string_view text) {
  Output& out = Current();
  out.Write(PrefixLine(prefix, text, out.styled()));
}
}  // namespace

void PrintInfo(std::string_view text) { PrintPrefixed(Prefix::kInfo, text); }
void PrintWarning(std::string_view text) { PrintPrefixed(Prefix::kWarning, text); }
void PrintSuccess(std::string_view text) { PrintPrefixed(Prefix::kSuccess, text); }
void PrintError(std::string_view text) { PrintPrefixed(Prefix::kError, text); }

void PrintHeader(std::string_view title, const HeaderOptions& options) {
  const std::string margin(static_cast<std::size_t>(options.margin), ' ');
  // The blank lines are as wide as the title plus both margins, so the block stays a rectangle.
  // "Käse" is 4 columns; with a margin of 5 this gives 14.
  const std::string blank(static_cast<std::size_t>(DisplayWidth(title) + 2 * options.margin), ' ');
  const std::string line = margin + options.text.Sprint(title) + margin;
  // The reset after the title style is followed by the background again (Style::Render), so the
  // right margin keeps the background.
  Print(options.background.Sprint(blank) + "\n" + options.background.Sprint(line) + "\n" +
        options.background.Sprint(blank) + "\n");
}

void PrintSection(std::string_view title) {
  std::string text = "\n";
  text.append(Style("1;33").Sprint("# " + std::string(title))).append("\n\n");
  Print(text);
}

}  // namespace korvane::term
