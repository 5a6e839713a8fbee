#ifndef KORVANE_INTERNAL_PLATFORM_TERM_PRINTERS_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_PRINTERS_H_

#include <string>
#include <string_view>

#include "internal/platform/term/style.h"

namespace korvane::term {

// One line with a labelled badge before the text: "INFO", "WARNING",
// "SUCCESS" and " ERROR ", each shown with one blank on either side.
enum class Prefix { kInfo, kWarning, kSuccess, kError };

// The line, line feed included, with or without colour.
std::string PrefixLine(Prefix prefix, std::string_view text, bool styled);

void PrintInfo(std::string_view text);
void PrintWarning(std::string_view text);
void PrintSuccess(std::string_view text);
void PrintError(std::string_view text);

struct HeaderOptions {
  Style background{"44"};
  Style text{"37;1"};
  // Blank columns on either side of the title.
  int margin = 5;
};

// A block in the background style: a blank line, the title between the
// margins, a blank line.
void PrintHeader(std::string_view title, const HeaderOptions& options = {});

// A level-1 section title: an empty line, "# " and the title in bold
// yellow, an empty line.
void PrintSection(std::string_view title);

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_PRINTERS_H_
