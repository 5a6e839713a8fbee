#!/usr/bin/env bash
# Measures the false positives of the German and Swiss-German rules on real
# human German: the German manual pages of Debian's manpages-de, each page
# rendered to plain text as one document. Prints findings per scanner and
# per 1000 words.
#
# Usage: tools/german_false_positives.sh [BUILD_DIR] [-- rule_density options]
#   BUILD_DIR defaults to build/default. With KORVANE_FP_TEXT set to a
#   directory, the rendered pages are kept there and reused by later runs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/default
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build=$1; shift; fi
[ "${1:-}" = "--" ] && shift
tool=$build/tools/rule_density
mandir=/usr/share/man/de

[ -x "$tool" ] || { echo "missing $tool: build the project first" >&2; exit 1; }
[ -d "$mandir" ] || { echo "missing $mandir: install manpages-de" >&2; exit 1; }

if [ -n "${KORVANE_FP_TEXT:-}" ]; then
  work=$KORVANE_FP_TEXT
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

# One text per page: UTF-8 input (-k), no hyphenation, lines long enough
# that paragraphs are neither broken nor padded; indentation removed.
render() {
  for page; do
    out=$work/$(basename "$page" .gz).txt
    zcat "$page" | groff -k -Tutf8 -mandoc -rHY=0 -rLL=3000n -P-cbou 2>/dev/null |
      sed -E 's/^[[:space:]]+//; s/ {2,}/ /g' >"$out"
  done
}
export -f render
export work
if ! compgen -G "$work/*.txt" >/dev/null; then
  find "$mandir" -name '*.gz' -print0 | xargs -0 -P4 -n25 bash -c 'render "$@"' _
fi

"$tool" "$@" "$work"/*.txt
