#!/usr/bin/env bash
# Makes the LaTeX fixtures as students' theses are made, with pdflatex
# (Debian texlive-latex-base, texlive-lang-german):
#   umlauts-{ot1,t1}-{utf8,tex}.pdf  umlauts-body.tex, the text of umlauts.md,
#       in LaTeX's old default font encoding (OT1, umlauts set as an accent
#       over a letter) and in T1, umlauts typed as ä (inputenc utf8) and as
#       \"a. Hyphenation off and ragged right: the PDFs then hold the
#       Markdown's words as they stand.
#   trema.pdf  a text that shows the diaeresis "¨" as a symbol.
#     tests/e2e/testdata/latex/make.sh
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sed 's/ä/\\"a/g; s/ö/\\"o/g; s/ü/\\"u/g; s/Ä/\\"A/g; s/Ö/\\"O/g; s/Ü/\\"U/g; s/ß/\\ss{}/g' umlauts-body.tex \
  >"$work/body-tex.tex"
for encoding in ot1 t1; do
  for typed in utf8 tex; do
    name=umlauts-$encoding-$typed
    body=umlauts-body.tex
    [ "$typed" = tex ] && body=$work/body-tex.tex
    {
      echo '\documentclass{article}'
      [ "$encoding" = t1 ] && echo '\usepackage[T1]{fontenc}'
      [ "$typed" = utf8 ] && echo '\usepackage[utf8]{inputenc}'
      echo '\usepackage[ngerman]{babel}'
      echo '\hyphenpenalty=10000 \exhyphenpenalty=10000 \raggedright'
      echo '\begin{document}'
      cat "$body"
      echo '\end{document}'
    } >"$work/$name.tex"
    pdflatex -interaction=nonstopmode -output-directory "$work" "$work/$name.tex" >/dev/null
    cp "$work/$name.pdf" .
  done
done
pdflatex -interaction=nonstopmode -output-directory "$work" trema.tex >/dev/null
cp "$work/trema.pdf" .
