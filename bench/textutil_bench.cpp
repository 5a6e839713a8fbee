#include <benchmark/benchmark.h>

#include <string>

#include "internal/scanner/textutil/textutil.h"

namespace {

// About 1 MB of Markdown with code, links and bold runs on every line.
std::string MarkdownMegabyte() {
  const std::string line =
      "Das **Ergebnis** ist `klar` und [hier](https://example.org/x) belegt, siehe https://a.b/c.\n";
  std::string text;
  while (text.size() < (1u << 20)) text += line;
  return text;
}

void BM_BuildCodeSpans(benchmark::State& state) {
  const std::string text = MarkdownMegabyte();
  for (auto _ : state) benchmark::DoNotOptimize(korvane::textutil::BuildCodeSpans(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BuildCodeSpans)->Unit(benchmark::kMillisecond);

void BM_StripBold(benchmark::State& state) {
  const std::string text = MarkdownMegabyte();
  for (auto _ : state) benchmark::DoNotOptimize(korvane::textutil::StripBold(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StripBold)->Unit(benchmark::kMillisecond);

}  // namespace
