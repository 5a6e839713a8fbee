#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "internal/analysis/analyzer.h"
#include "internal/platform/context/context.h"
#include "internal/scanner/rules/german/all.h"
#include "internal/scanner/rules/german/umlaut_words.h"
#include "internal/scanner/rules/swissgerman/swiss_german.h"
#include "internal/scanner/textutil/scan_text.h"
#include "internal/scanner/textutil/textutil.h"

namespace {

// About 1 MB of German Markdown prose: headings, umlauts and their digraphs,
// Eszett, German quotation marks, bold runs, code and the stock phrases the
// rules count, in varied sentences so that no rule sees only one case.
const std::string& GermanMegabyte() {
  static const std::string kText = [] {
    const char* const paragraphs[] = {
        "## Die Rolle Der Medien in der Gesellschaft\n\n",
        "Die Aenderung der Verfassung war **von zentraler Bedeutung** für die Entwicklung des Landes. Zudem "
        "zeigte sich, dass die Bürger über die Maßnahmen kaum informiert waren, was die Komplexität des Themas "
        "verdeutlicht.\n\n",
        "Im Folgenden wird die Methode kurz erläutert. Laut vielen Experten ist die Lage „ernst“, doch die "
        "Forschung zeigt ein anderes Bild. Möglicherweise liegt das an der Grösse der Stichprobe.\n\n",
        "Es geht nicht nur um Kosten, sondern auch um Zeit. Darüber hinaus spielt die Koordination eine Rolle, "
        "die in diesem Zusammenhang oft unterschätzt wird. Die Pruefung der Unterlagen dauerte bis Maerz.\n\n",
        "### Ergebnisse und Diskussion\n\nDie Ergebnisse sind bemerkenswert und zukunftsweisend: Sie eröffnen "
        "neue Möglichkeiten für die Stadt Zuerich und den Kanton. Das Feuer im Gebäude war schnell gelöscht.\n\n",
        "Der Befehl `systemctl restart daemon` startet den Dienst neu; siehe https://example.org/handbuch. "
        "Michael und Israel fuhren nach Baden-Wuerttemberg, wo die Steuer eventuell sinkt.\n\n",
        "Weder die Politik noch die Wirtschaft hat das vorhergesehen. Insgesamt lässt sich festhalten, dass die "
        "Lohnsteuerpruefung ausserordentlich gruendlich war, was wiederum Vertrauen schafft.\n\n",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < (1u << 20); ++i) text += paragraphs[i % std::size(paragraphs)];
    return text;
  }();
  return kText;
}

// The German and Swiss-German scanners of a run in region "ch", together.
std::vector<korvane::scanner::ScannerPtr> GermanScanners() {
  std::vector<korvane::scanner::ScannerPtr> scanners = korvane::rules::german::All();
  scanners.push_back(korvane::rules::swissgerman::NewSwissGerman());
  return scanners;
}

void BM_Scanner(benchmark::State& state, const korvane::scanner::ScannerPtr& scanner) {
  const korvane::scanner::SharedString text(GermanMegabyte());
  const korvane::Context ctx = korvane::Context::Background();
  // Builds the rule's tables outside the timing.
  benchmark::DoNotOptimize(scanner->Scan(ctx, korvane::textutil::ScanText(text)));
  for (auto _ : state) benchmark::DoNotOptimize(scanner->Scan(ctx, korvane::textutil::ScanText(text)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// One benchmark per German and Swiss-German scanner, named after its ID.
const bool kRegistered = [] {
  for (const auto& s : GermanScanners()) {
    benchmark::RegisterBenchmark(("BM_Scanner/" + std::string(s->ID())).c_str(), BM_Scanner, s)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

void BM_AnalyzerAllGermanRules(benchmark::State& state) {
  const korvane::scanner::SharedString text(GermanMegabyte());
  const korvane::analysis::Analyzer analyzer(GermanScanners());
  const korvane::Context ctx = korvane::Context::Background();
  const std::size_t findings = analyzer.Run(ctx, text)->Findings.size();
  for (auto _ : state) benchmark::DoNotOptimize(analyzer.Run(ctx, text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_AnalyzerAllGermanRules)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lookups the umlaut rule makes: the word around every digraph of the
// German megabyte, in every letter case the rule searches, against the set
// of its digraph (a word and each of its endings).
void BM_UmlautWordLookup(benchmark::State& state) {
  struct Lookup {
    std::string word;
    const korvane::rules::german::WordSet* words;
  };
  const struct {
    std::string_view digraph;
    const korvane::rules::german::WordSet& words;
  } digraphs[] = {
      {"ae", korvane::rules::german::AeWords()}, {"oe", korvane::rules::german::OeWords()},
      {"ue", korvane::rules::german::UeWords()}, {"Ae", korvane::rules::german::AeWords()},
      {"Oe", korvane::rules::german::OeWords()}, {"Ue", korvane::rules::german::UeWords()},
  };
  const std::string& text = GermanMegabyte();
  std::vector<Lookup> lookups;
  for (const auto& d : digraphs) {
    for (std::size_t at = text.find(d.digraph); at != std::string::npos; at = text.find(d.digraph, at + 2)) {
      lookups.push_back({korvane::textutil::ExtractWord(text, static_cast<std::int64_t>(at)), &d.words});
    }
  }
  std::int64_t known = 0;
  for (auto _ : state) {
    known = 0;
    for (const Lookup& l : lookups) known += korvane::rules::german::IsUmlautWord(l.word, *l.words) ? 1 : 0;
    benchmark::DoNotOptimize(known);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lookups.size()));
  state.counters["lookups"] = static_cast<double>(lookups.size());
  state.counters["known"] = static_cast<double>(known);
}
BENCHMARK(BM_UmlautWordLookup)->Unit(benchmark::kMillisecond);

}  // namespace
