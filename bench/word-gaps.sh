#!/usr/bin/env bash
# Word gaps of justified text layers: the seminar paper of
# tools/make-thesis.py as a justified and a left-aligned WeasyPrint PDF and
# as a pdflatex PDF, read by the extraction (bench/extract_driver text) and
# by `pdftotext -raw`; bench/word_gaps.py counts the gaps that korvane's text
# glues or splits against pdftotext's. Goal: 0 glued, 0 split on each.
#
#   bench/word-gaps.sh [BUILD_DIR [KEEP]]
#     BUILD_DIR  default build/default
#     KEEP       a directory to leave the PDFs and both texts in
#
# Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
keep=${2:+$(realpath -m "$2")}

for tool in pdftotext weasyprint pdflatex python3; do
  command -v "$tool" >/dev/null || { echo "word-gaps.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
cmake --build "$build" --target extract_driver -j4 >/dev/null
driver=$build/bench/extract_driver

work=${keep:-$(mktemp -d)}
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work"
tools/make-thesis.py "$work" justified left latex

status=0
for pdf in "$work"/hausarbeit-blocksatz.pdf "$work"/hausarbeit-flattersatz.pdf "$work"/hausarbeit-latex.pdf; do
  name=$(basename "$pdf" .pdf)
  "$driver" text "$pdf" >"$work/$name.korvane.txt"
  pdftotext -raw "$pdf" "$work/$name.pdftotext.txt"
  echo "$name ($(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }') pages):"
  python3 bench/word_gaps.py "$work/$name.korvane.txt" "$work/$name.pdftotext.txt" | sed 's/^/  /' || status=1
done
exit "$status"
