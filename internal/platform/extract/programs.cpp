/*
 * Finds helper programs on PATH and runs them through process::Run with empty input. A non-zero
 * exit code becomes an error that names the program and carries the first non-blank line of its
 * standard error.
 */
#include "internal/platform/extract/programs.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "internal/platform/process/process.h"

namespace korvane::extract {
namespace {

// Skips leading whitespace and blank lines, then cuts trailing carriage returns and spaces.
std::string FirstLine(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return "";
  text.remove_prefix(start);
  std::string_view line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return std::string(line);
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to the usual system directories.
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    std::string_view dir = dirs.substr(0, dirs.find(':'));
    dirs.remove_prefix(std::min(dirs.size(), dir.size() + 1));
    // An empty entry is skipped, not taken as the current directory.
    if (dir.empty()) continue;
    std::string candidate = std::string(dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

Result<std::string> RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit) {
  // Failing to start or overrunning the time limit comes back from process::Run unchanged.
  auto outcome = process::Run(argv, "", time_limit);
  if (!outcome) return Fail(outcome.error());
  if (outcome->exit_code != 0) {
    // E.g. exit code 3 with standard error "\n oops" gives "<program> failed (exit status 3):
    // oops".
    std::string line = FirstLine(outcome->err);
    return Fail(argv[0] + " failed (exit status " + std::to_string(outcome->exit_code) + ")" +
                (line.empty() ? "" : ": " + line));
  }
  return std::move(outcome->out);
}

}  // namespace korvane::extract
