#!/usr/bin/env bash
# Whole-program benchmark: the time korvane takes, start to end, to scan the
# bundled sample PDF and a generated 50-page German text PDF and print the
# findings (log level "error"), measured by hyperfine. Prints hyperfine's
# table and then the median of each case.
#
#   bench/run-hyperfine.sh [KORVANE_BINARY]   (default: build/default/cmd/korvane/korvane)
#
# Runs in a scratch environment (bench/scratch-env.sh). bench/ratios.sh
# measures the program against the tools a user would compare it with.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$root/build/default/cmd/korvane/korvane}")
runs=${RUNS:-10}

# shellcheck source=bench/scratch-env.sh
source "$root/bench/scratch-env.sh"

long=$scratch/schule-50-seiten.pdf
"$root/tools/make-samples.sh" long "$long"
echo "generated $(pdfinfo "$long" | awk '/^Pages:/ {print $2}')-page PDF: $long"

hyperfine --shell=none --warmup 2 --runs "$runs" --export-json "$scratch/results.json" \
  --command-name "sample PDF (samples/aufsatz.pdf)" "$binary --log-level error $root/samples/aufsatz.pdf" \
  --command-name "50-page German text PDF" "$binary --log-level error $long"

echo
echo "medians:"
python3 - "$scratch/results.json" <<'EOF'
import json
import sys

for result in json.load(open(sys.argv[1]))["results"]:
    print(f"  {result['command']}: {result['median']:.3f} s")
EOF
