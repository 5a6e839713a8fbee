#!/usr/bin/env bash
# Runs each fuzz target of the fuzz build for a fixed time (first argument,
# in seconds; 60 when none) on a copy of its seed corpus, so that the
# repository is not written. Any finding fails the run: a crash, an ASan or
# UBSan report, a leak, an input slower than the time-out, a broken
# invariant. The input that caused it is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-60}
bin=build/fuzz/tests/fuzz
findings=build/fuzz/findings
targets=(analysis page_markers extract_text extract_pdf)
# The page-marker target reads markers and headings as the analysis does.
declare -A dicts=([analysis]=analysis.dict [page_markers]=analysis.dict)

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -x /usr/lib/llvm-16/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp tests/fuzz/corpus/"$target"/* "$work/$target/corpus/"
  options=(-max_total_time="$seconds" -timeout=60 -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/")
  if [ -n "${dicts[$target]:-}" ]; then options+=(-dict="tests/fuzz/${dicts[$target]}"); fi
  echo "fuzz: $target for ${seconds}s"
  if ! "$bin/${target}_fuzzer" "${options[@]}" "$work/$target/corpus" > "$work/$target/log" 2>&1; then
    tail -n 80 "$work/$target/log"
    mkdir -p "$findings/$target"
    cp "$work/$target/artifacts/"* "$findings/$target/" 2>/dev/null || true
    echo "fuzz: $target found a fault; its input is in $findings/$target/" >&2
    exit 1
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target/log" || true
done
