#ifndef KORVANE_TESTS_E2E_EXPECT_H_
#define KORVANE_TESTS_E2E_EXPECT_H_

#include <string>
#include <string_view>
#include <vector>

#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"

// What korvane prints on a plain (uncoloured) standard output, built from
// the message catalogue and the terminal layer, so that the tests compare
// against the program's real texts.
namespace korvane::e2e {

using locale::Messages;

std::string ErrorLine(std::string_view text);
// The start of an error line whose message begins with `text`.
std::string ErrorLinePrefix(std::string_view text);
std::string SuccessLine(std::string_view text);
std::string WarningLine(std::string_view text);
std::string InfoLine(std::string_view text);

// The title header and the empty line after it.
std::string Banner(const Messages& m);

// The two spinner lines of a successful load and analysis.
std::string LoadAndAnalysis(const Messages& m, std::int64_t characters, std::string_view mime_type,
                            std::int64_t findings);

// One finding as the terminal shows it. Texts are raw: the expectation
// cleans them as the program does (runs of white space to one blank, ends
// trimmed).
struct ShownFinding {
  int confidence = 0;  // 0 low, 1 medium, 2 high
  std::string rule_id;
  std::string description_key;
  std::string description;  // the English description, shown when the key has no template
  std::vector<format::Arg> args;
  std::string heading;
  std::string match;
  std::string context;
  int page = 0;
  std::string section;
};

// A finding of a rule whose description key is its ID.
ShownFinding Shown(int confidence, const std::string& rule_id, std::vector<format::Arg> args, std::string heading,
                   std::string match, std::string context);

// The findings section: its title and one block per finding, in the given
// (already printed) order.
std::string FindingsSection(const Messages& m, const std::vector<ShownFinding>& findings, bool verbose);

// The summary box over these findings.
std::string SummaryBox(const Messages& m, const std::vector<ShownFinding>& findings);

// The box that reports a clean result.
std::string CleanBox(const Messages& m);

// Lines of `text` (split at line feeds, without them).
std::vector<std::string> Lines(std::string_view text);

}  // namespace korvane::e2e

#endif  // KORVANE_TESTS_E2E_EXPECT_H_
