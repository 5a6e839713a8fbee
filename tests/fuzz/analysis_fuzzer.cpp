// The whole analysis of one text as a scan runs it: every scanner of the
// region, concurrently, then the findings on the terminal and in the
// report's HTML. The first input byte chooses the region, the interface
// language, colour and verbosity; the rest, made valid UTF-8 as document
// intake makes it, is the text.

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/korvane/output.h"
#include "cmd/korvane/scanners.h"
#include "internal/analysis/analyzer.h"
#include "internal/locale/locale.h"
#include "internal/platform/context/context.h"
#include "internal/platform/format/format.h"
#include "internal/platform/term/testing.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/report/data.h"
#include "internal/report/html.h"
#include "internal/scanner/textutil/lines.h"
#include "tests/fuzz/invariants.h"

namespace korvane::fuzz {
namespace {

struct Choice {
  std::string region;
  std::size_t catalogue = 0;  // in Catalogues()
  bool styled = false;
  bool verbose = false;
};

// The interface texts in both languages, made once.
const std::vector<locale::Messages>& Catalogues() {
  static const std::vector<locale::Messages> catalogues = {locale::Get("de"), locale::Get("en")};
  return catalogues;
}

Choice Choose(std::uint8_t bits) {
  return {(bits & 1) != 0 ? "ch" : "de", (bits & 2) != 0 ? 1u : 0u, (bits & 4) != 0, (bits & 8) != 0};
}

// Each finding lies in the text, comes from a scanner that ran, is located
// by the text's own markers and headings, and keeps parts of the text
// rather than copies.
void CheckFindings(const analysis::Result& result, const scanner::SharedString& text,
                   const std::set<std::string, std::less<>>& ids) {
  Require(result.FailedScanners == 0 && result.ScannerErrors.empty(), "no scanner fails");
  const auto n = static_cast<std::int64_t>(text.size());
  const std::vector<Marker> markers = FindMarkers(text);
  std::int64_t previous = 0;
  for (const scanner::Finding& f : result.Findings) {
    const std::string where = "finding of " + std::string(f.RuleID.view()) + " at " + std::to_string(f.Offset);
    Require(ids.contains(f.ScannerID.view()), where + ": its scanner ran");
    Require(!f.RuleID.empty() && !f.DescriptionKey.empty(), where + ": it has a rule and a description key");
    Require(f.Offset >= previous, where + ": the findings are sorted by offset");
    previous = f.Offset;
    Require(f.Offset >= 0 && f.Length >= 0 && f.Offset <= n && f.Length <= n - f.Offset,
            where + ": offset and length lie within the text of " + std::to_string(n) + " bytes");
    Require(f.Confidence >= scanner::Confidence::kLow && f.Confidence <= scanner::Confidence::kHigh,
            where + ": a known confidence");
    RequirePageFromMarkers(f.Page, f.Offset, markers, where);
    Require(f.HeadingLevel >= 0 && f.HeadingLevel <= 6 && f.Heading.empty() == (f.HeadingLevel == 0),
            where + ": a heading has a level from 1 to 6");
    for (const auto& [name, part] : {std::pair{"context", &f.Context}, std::pair{"heading", &f.Heading},
                                     std::pair{"section text", &f.SectionText}}) {
      Require(Within(*part, text), where + ": its " + name + " is a part of the text");
    }
  }
}

// A finding's text is its key's template in both languages, which takes
// the rule's arguments (no verb of the wrong kind, none missing, none left
// over: "%!" marks each), or else its own English description.
void CheckDescriptions(const analysis::Result& result) {
  for (const scanner::Finding& f : result.Findings) {
    std::vector<format::Arg> args = f.DescriptionArgs;
    for (format::Arg& a : args) {
      if (std::holds_alternative<std::string>(a)) a = std::string();  // the text cannot forge a "%!"
    }
    const std::string key(f.DescriptionKey.view());
    for (const locale::Messages& m : Catalogues()) {
      const auto it = m.FindingDescriptions.find(key);
      if (it == m.FindingDescriptions.end() || it->second.empty()) {
        Require(!f.Description.empty(), "a finding without a template of " + key + " has a description");
        continue;
      }
      Require(args.empty() || format::Sprintf(it->second, args).find("%!") == std::string::npos,
              "the template of " + key + " takes the arguments of its rule");
    }
  }
}

// The printed findings and summary: safe for the terminal, one block per
// finding, numbered in order, with no line that the text could have made.
void CheckTerminalOutput(analysis::Result& result, const Choice& choice, const locale::Messages& m) {
  term::CapturedOutput out(choice.styled);
  cli::PrintFindings(result, choice.verbose, m);
  cli::PrintSummary(result, m);
  const std::string text = out.text();
  if (!choice.styled) Require(text.find('\x1b') == std::string::npos, "uncoloured output holds no escape");
  const std::string plain = WithoutSGR(text);
  RequireTerminalSafe(plain, "the scan output");
  // Blocks start with "#<number>" at the start of a line; nothing else does.
  std::int64_t blocks = 0;
  for (const textutil::Line& line : textutil::SplitLines(plain)) {
    if (line.Text.size() < 2 || line.Text[0] != '#' || !std::isdigit(static_cast<unsigned char>(line.Text[1]))) {
      continue;
    }
    const std::string number = "#" + std::to_string(++blocks) + " ";
    Require(line.Text.starts_with(number), "block " + number + "is numbered in order");
  }
  Require(blocks == static_cast<std::int64_t>(result.Findings.size()), "one block per finding");
}

// The tag names of an HTML text, in order: what the text must not change.
std::vector<std::string> Tags(std::string_view html) {
  std::vector<std::string> tags;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    std::size_t end = at + 1;
    while (end < html.size() && html[end] != ' ' && html[end] != '>' && html[end] != '\n') ++end;
    tags.emplace_back(html.substr(at, end - at));
  }
  return tags;
}

// The report's HTML renders, and has the same elements as the report of
// the same findings with every text from the document blanked: document
// text is escaped, never markup.
void CheckReportHTML(const analysis::Result& result, const locale::Messages& m) {
  const std::chrono::system_clock::time_point when{};
  report::ReportData data = report::BuildReportData(result.Findings, {}, "/abgaben/aufsatz.md", m, when);
  auto html = report::RenderHTML(data);
  Require(html.has_value(), "the report's HTML renders");
  Require(unicode::ValidUTF8(*html), "the report's HTML is valid UTF-8");
  for (report::FindingData& f : data.Findings) {
    for (std::string* text : {&f.Description, &f.TextFragment, &f.Context, &f.Heading}) {
      if (!text->empty()) *text = "x";
    }
  }
  auto blank = report::RenderHTML(data);
  Require(blank.has_value() && Tags(*html) == Tags(*blank), "the document's text adds no markup to the report");
}

}  // namespace
}  // namespace korvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  FuzzedDataProvider input(data, size);
  const fuzz::Choice choice = fuzz::Choose(input.ConsumeIntegral<std::uint8_t>());
  const scanner::SharedString text(unicode::ToValidUTF8(input.ConsumeRemainingBytesAsString()));

  std::vector<scanner::ScannerPtr> scanners = cli::RegisteredScanners(choice.region);
  std::set<std::string, std::less<>> ids;
  for (const scanner::ScannerPtr& s : scanners) ids.emplace(s->ID());
  const std::size_t count = scanners.size();
  auto result = analysis::NewAnalyzer(std::move(scanners)).Run(Context::Background(), text);
  fuzz::Require(result.has_value(), "an analysis that is not cancelled succeeds");
  fuzz::Require(result->TotalScanners == static_cast<std::int64_t>(count), "every scanner is counted");
  fuzz::CheckFindings(*result, text, ids);
  fuzz::CheckDescriptions(*result);

  const locale::Messages& messages = fuzz::Catalogues()[choice.catalogue];
  fuzz::CheckTerminalOutput(*result, choice, messages);
  fuzz::CheckReportHTML(*result, messages);
  return 0;
}
