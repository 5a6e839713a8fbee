/*
 * Runs helper programs and turns a non-zero exit into an error that carries the exit status and
 * the first non-blank line of standard error.
 */
#include "internal/document/office/programs.h"

#include <string_view>

namespace korvane::extract {
namespace {

// Skips leading blanks and line breaks, cuts at the next line feed and trims trailing carriage
// returns and spaces: "\n  oops \r\nmore" gives "oops". Blank or empty text gives "".
std::string FirstLine(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return "";
  text.remove_prefix(start);
  std::string_view line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return std::string(line);
}

}  // namespace

Error ProgramFailed(const std::string& name, const process::Outcome& outcome) {
  std::string line = FirstLine(outcome.err);
  return Error(name + " failed (exit status " + std::to_string(outcome.exit_code) + ")" +
               (line.empty() ? "" : ": " + line));
}

StatusOr<std::string> RunProgram(const std::vector<std::string>& argv, const process::Limits& limits) {
  auto outcome = process::Run(argv, "", limits);
  if (!outcome) return Fail(outcome.error());
  if (outcome->exit_code != 0) return Fail(ProgramFailed(argv[0], *outcome));
  return std::move(outcome->out);
}

}  // namespace korvane::extract
