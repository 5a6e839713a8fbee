// Runs the German and Swiss-German rules over a set of documents and prints,
// per scanner, how many findings they gave and how many per 1000 words.
// Used by tools/german_false_positives.sh to measure false positives on
// text that no AI wrote.
//
// Usage: rule_density [--show ID] FILE...
//   Each file is one document. With --show, the fragments of the scanner
//   ID are printed as well, one per line, to see what it found.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/rules/german/all.h"
#include "internal/scanner/rules/swissgerman/swiss_german.h"
#include "internal/scanner/textutil/textutil.h"

namespace {

struct Tally {
  std::int64_t findings = 0;
  std::int64_t documents = 0;  // with at least one finding
};

}  // namespace

int main(int argc, char** argv) {
  using namespace korvane;
  std::string_view show;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--show") {
    show = argv[2];
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--show ID] FILE...\n", argv[0]);
    return 2;
  }
  std::vector<scanner::ScannerPtr> scanners = rules::german::All();
  scanners.push_back(rules::swissgerman::NewSwissGerman());
  std::ranges::sort(scanners, {}, [](const scanner::ScannerPtr& s) { return s->ID(); });  // rows by ID
  std::vector<Tally> tallies(scanners.size());
  std::int64_t words = 0;
  for (int i = first; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "rule_density: cannot read %s\n", argv[i]);
      return 1;
    }
    const std::string text = unicode::ToValidUTF8(std::string(std::istreambuf_iterator<char>(in), {}));
    words += textutil::CountWords(text);
    for (std::size_t s = 0; s < scanners.size(); ++s) {
      auto findings = scanners[s]->Scan(Context::Background(), text);
      if (!findings || findings->empty()) continue;
      if (scanners[s]->ID() == show) {
        for (const auto& f : *findings) std::printf("%s: %s\n", std::string(f.RuleID).c_str(), f.TextFragment.c_str());
      }
      tallies[s].findings += static_cast<std::int64_t>(findings->size());
      ++tallies[s].documents;
    }
  }
  std::printf("%d documents, %lld words\n\n", argc - first, static_cast<long long>(words));
  std::printf("%-38s %9s %9s %10s\n", "scanner", "findings", "documents", "per 1000 w");
  for (std::size_t s = 0; s < scanners.size(); ++s) {
    const double per_thousand =
        words > 0 ? static_cast<double>(tallies[s].findings) * 1000.0 / static_cast<double>(words) : 0;
    std::printf("%-38s %9lld %9lld %10.3f\n", std::string(scanners[s]->ID()).c_str(),
                static_cast<long long>(tallies[s].findings), static_cast<long long>(tallies[s].documents),
                per_thousand);
  }
  return 0;
}
