#include <benchmark/benchmark.h>

#include <string>

#include "internal/analysis/analyzer.h"
#include "internal/analysis/structure.h"
#include "internal/platform/context/context.h"
#include "internal/scanner/rules/common/all.h"
#include "internal/scanner/textutil/scan_text.h"

namespace {

// One page of a pasted chatbot answer: headings, bold-heavy prose, label
// lists, typographic characters, emoji, citation residue, placeholders,
// code and tracked links.
const std::string kPage = R"(<!-- page 7 -->

# Einleitung

Certainly! Here is the summary of the topic — as requested. Die **Analyse** zeigt **drei** klare **Trends** im “Text”.
Wir messen 10 km bei −5 Grad und warten… eine ganze Weile. Das Ost–West und das Nord–Süd Gefälle sind gross​.
Siehe citeturn0search3 und [Quelle einfügen] sowie 🚀 und 👩‍💻 am Ende, Stand 2025-XX-XX.

### Methoden

Die folgenden Punkte sind wichtig:
- **Ziel**: Das Projekt verbessert die Lage
- Plan: Erst lesen, dann schreiben
- Folge: Bessere Noten

Drei weitere Aspekte sind relevant:
1. eins
2. zwei
3. drei

```python
print("Code — mit “Zeichen” 😀")
```

Weitere Infos in [der Quelle](https://example.org/artikel?utm_source=chatgpt.com) und unter `inline — code`.
Ein normaler Absatz mit etwas mehr Text, damit die Seite nach einer echten Arbeit aussieht und nicht nur aus Resten.

---

## Fazit

I hope this helps! Let me know if you have any questions. Ich hoffe, das hilft.
)";

std::string ChatbotMegabyte() {
  std::string text;
  while (text.size() < (1u << 20)) text += kPage;
  return text;
}

void BM_CommonRule(benchmark::State& state, const korvane::scanner::ScannerPtr& rule) {
  const korvane::scanner::SharedString text(ChatbotMegabyte());
  const korvane::Context ctx = korvane::Context::Background();
  // Each scan derives its lines and spans anew, as a rule alone in an
  // analysis would.
  benchmark::DoNotOptimize(rule->Scan(ctx, korvane::textutil::ScanText(text)));  // compile patterns before timing
  for (auto _ : state) benchmark::DoNotOptimize(rule->Scan(ctx, korvane::textutil::ScanText(text)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

const bool kRulesRegistered = [] {
  for (const korvane::scanner::ScannerPtr& rule : korvane::rules::common::All()) {
    benchmark::RegisterBenchmark(("BM_CommonRule/" + std::string(rule->ID())).c_str(), BM_CommonRule, rule)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

void BM_AnalyzerAllCommonRules(benchmark::State& state) {
  const korvane::scanner::SharedString text(ChatbotMegabyte());
  const korvane::analysis::Analyzer analyzer(korvane::rules::common::All());
  const korvane::Context ctx = korvane::Context::Background();
  const std::size_t findings = analyzer.Run(ctx, text)->Findings.size();
  for (auto _ : state) benchmark::DoNotOptimize(analyzer.Run(ctx, text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_AnalyzerAllCommonRules)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseStructure(benchmark::State& state) {
  const korvane::scanner::SharedString text(ChatbotMegabyte());
  for (auto _ : state) benchmark::DoNotOptimize(korvane::analysis::ParseStructure(korvane::textutil::ScanText(text)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStructure)->Unit(benchmark::kMillisecond);

}  // namespace
