#!/usr/bin/env bash
# Times the document-extraction facility with hyperfine: a generated 50-page
# text PDF through the text layer, and a generated 10-page scanned PDF by
# OCR on one thread and on every core.
#   bench/extract.sh [BUILD_DIR]      (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
cmake --build "$build" --target extract_driver -j4 >/dev/null
driver=$build/bench/extract_driver
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$driver" text-pdf 50 "$work/text50.pdf"
"$driver" scanned-pdf 10 "$work/scan10.pdf"
cores=$(nproc)
echo "load average before the runs: $(cut -d' ' -f1-3 /proc/loadavg), cores: $cores"

hyperfine --warmup 2 --runs 10 -n "text PDF, 50 pages" "$driver extract $work/text50.pdf"
hyperfine --runs 3 \
  -n "scanned PDF, 10 pages, OCR on 1 thread" "$driver extract $work/scan10.pdf 1" \
  -n "scanned PDF, 10 pages, OCR on $cores threads" "$driver extract $work/scan10.pdf $cores"
