#ifndef KORVANE_CMD_KORVANE_CLI_H_
#define KORVANE_CMD_KORVANE_CLI_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::cli {

// The root command's values, each from its flag, else its environment
// variable, else the default.
struct RootValues {
  std::string document;  // the first positional argument; empty when none
  // The positional arguments after the document: not scanned.
  std::vector<std::string> further;
  std::vector<std::string> disable;
  std::string report;
  bool force_ocr = false;
  bool verbose = false;
  std::string log_level = "warn";
  std::string language = "deu";
  std::string ui_language;
  std::string locale = "ch";
};

// The usual boolean words of environment values ("1", "t", "true", "TRUE",
// "True", "0", "f", "false", ...); an empty value is false; anything else
// is no boolean.
std::optional<bool> ParseBoolWord(std::string_view value);

// Start-up and the command tree; gives the process exit code.
int Main(int argc, const char* const* argv);

}  // namespace korvane::cli

#endif  // KORVANE_CMD_KORVANE_CLI_H_
