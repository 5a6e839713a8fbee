#!/usr/bin/env bash
# Makes the PDF fixtures of tests/e2e/pdf_layout_test.cpp as students make
# them; run it from anywhere, it writes beside itself:
#   hausarbeit-blocksatz.pdf, hausarbeit-flattersatz.pdf,
#   hausarbeit-h2-groesser-kurz.pdf   tools/make-thesis.py (WeasyPrint)
#   chatbot-liste.pdf                 tools/make-samples.sh pdf chatbot-liste.md
#   kapitel-latex.pdf                 pdflatex kapitel-latex.tex
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/tools/make-thesis.py" "$work" justified left h2-larger-short
for name in hausarbeit-blocksatz hausarbeit-flattersatz hausarbeit-h2-groesser-kurz; do
  cp "$work/$name.pdf" "$here/$name.pdf"
done
"$root/tools/make-samples.sh" pdf "$here/chatbot-liste.md" "KI im Arbeitsalltag" "$here/chatbot-liste.pdf"
pdflatex -interaction=nonstopmode -halt-on-error -output-directory "$work" "$here/kapitel-latex.tex" >/dev/null
cp "$work/kapitel-latex.pdf" "$here/kapitel-latex.pdf"
