#!/usr/bin/env bash
# Whole-program benchmark: the time korvane takes, start to end, to scan the
# bundled sample PDF and a generated 50-page German text PDF and print the
# findings (log level "error"), measured by hyperfine. Prints hyperfine's
# table and then the median of each case.
#
#   bench/run-hyperfine.sh [KORVANE_BINARY]   (default: build/default/cmd/korvane/korvane)
#
# Runs in a scratch directory with its own HOME and XDG_CONFIG_HOME, colour
# off, and the HTTP(S) proxies pointed at a closed loopback port, so that
# the update notice never reaches a network host.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$root/build/default/cmd/korvane/korvane}")
runs=${RUNS:-10}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/tmp"

long=$scratch/schule-50-seiten.pdf
"$root/tools/make-samples.sh" long "$long"
echo "generated $(pdfinfo "$long" | awk '/^Pages:/ {print $2}')-page PDF: $long"

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch/tmp NO_COLOR=1
export http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9 HTTPS_PROXY=http://127.0.0.1:9
unset KORVANE_DISABLE KORVANE_REPORT KORVANE_FORCE_OCR KORVANE_VERBOSE KORVANE_LOG_LEVEL \
  KORVANE_LANGUAGE KORVANE_UI_LANGUAGE KORVANE_LOCALE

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
