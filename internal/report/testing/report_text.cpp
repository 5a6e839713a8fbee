/*
 * Lets tests read a PDF the way a reader would, by running pdftotext and pdfinfo as child
 * processes and taking their standard output. Run reports any launch error or nonzero exit as a
 * test failure and returns empty text, so callers compare against nothing rather than crash.
 * Flowed normalises white space so that comparisons do not depend on where the tool broke lines.
 */
#include "internal/report/testing/report_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "internal/platform/process/process.h"

namespace korvane::report::testing {
namespace {

std::string Run(const std::vector<std::string>& argv) {
  // Empty standard input and a 60-second limit per tool run.
  StatusOr<process::Outcome> r = process::Run(argv, "", {.time = std::chrono::seconds(60)});
  EXPECT_TRUE(r && r->exit_code == 0) << argv[0] << ": " << (r ? r->err : r.error().message());
  return r && r->exit_code == 0 ? r->out : "";
}

}  // namespace

std::string Flowed(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r') {
      // A pending blank is only recorded once output exists and is only written before the next
      // character. Leading and trailing white space therefore vanish: "  a \n\t b " becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string PageText(const std::filesystem::path& pdf, int page, Region region) {
  const std::string n = std::to_string(page);
  std::vector<std::string> argv = {"pdftotext", "-enc", "UTF-8", "-f", n, "-l", n};
  switch (region) {
    case Region::kPage:
      break;
    case Region::kLayout:
      argv.push_back("-layout");
      break;
    case Region::kTopMargin:
      // The report's top margin is 2 cm, 56.7 pt; pdftotext crops in
      // points at its default of 72 dpi. A4 is 595 pt wide.
      argv.insert(argv.end(), {"-x", "0", "-y", "0", "-W", "596", "-H", "56"});
      break;
  }
  // "-" sends the text to standard output, which Run captures.
  argv.insert(argv.end(), {pdf.string(), "-"});
  return Run(argv);
}

int PageCount(const std::filesystem::path& pdf) {
  const std::string info = Run({"pdfinfo", pdf.string()});
  const std::size_t at = info.find("Pages:");
  // 6 is the length of "Pages:". std::stoi skips the spaces after it and reads the number.
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

}  // namespace korvane::report::testing
