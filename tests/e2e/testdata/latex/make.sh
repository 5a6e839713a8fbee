#!/usr/bin/env bash
# Makes the LaTeX fixtures as students' theses are made, with pdflatex
# (Debian texlive-latex-base, texlive-lang-german, lmodern) and, where the
# tool chain matters, latex and dvipdfmx:
#   umlauts-{ot1,t1}-{utf8,tex}.pdf  umlauts-body.tex, the text of umlauts.md,
#       in LaTeX's old default font encoding (OT1, umlauts set as an accent
#       over a letter) and in T1, umlauts typed as ä (inputenc utf8) and as
#       \"a. Hyphenation off and ragged right: the PDFs then hold the
#       Markdown's words as they stand.
#   trema.pdf  a text that shows the diaeresis "¨" as a symbol.
#   quotes-{ot1,t1}-{pdflatex,dvipdfmx}.pdf  quotes-body.tex, the text of
#       quotes.md: German quotes typed as "` "', \glqq \grqq, \glq \grq and
#       „ “ ‚ ‘, and words with ff, fi, fl. OT1 (Computer Modern) has no „ or
#       ‚ and draws a closing quote lowered in their place; T1 (Latin
#       Modern) has them. pdflatex names the ligatures' letters in the text
#       layer, dvipdfmx the ligature characters (U+FB00 …).
#     tests/e2e/testdata/latex/make.sh
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# preamble ENCODING TYPED: the lines before the body.
preamble() {
  echo '\documentclass{article}'
  [ "$1" = t1 ] && echo '\usepackage[T1]{fontenc}'
  [ "$2" = utf8 ] && echo '\usepackage[utf8]{inputenc}'
  echo '\usepackage[ngerman]{babel}'
  echo '\hyphenpenalty=10000 \exhyphenpenalty=10000 \raggedright'
}

sed 's/ä/\\"a/g; s/ö/\\"o/g; s/ü/\\"u/g; s/Ä/\\"A/g; s/Ö/\\"O/g; s/Ü/\\"U/g; s/ß/\\ss{}/g' umlauts-body.tex \
  >"$work/body-tex.tex"
for encoding in ot1 t1; do
  for typed in utf8 tex; do
    name=umlauts-$encoding-$typed
    body=umlauts-body.tex
    [ "$typed" = tex ] && body=$work/body-tex.tex
    {
      preamble "$encoding" "$typed"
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

for encoding in ot1 t1; do
  name=quotes-$encoding
  {
    preamble "$encoding" utf8
    [ "$encoding" = t1 ] && echo '\usepackage{lmodern}'
    echo '\begin{document}'
    cat quotes-body.tex
    echo '\end{document}'
  } >"$work/$name.tex"
  pdflatex -interaction=nonstopmode -output-directory "$work" "$work/$name.tex" >/dev/null
  cp "$work/$name.pdf" "$name-pdflatex.pdf"
  latex -interaction=nonstopmode -output-directory "$work" "$work/$name.tex" >/dev/null
  dvipdfmx -q -o "$name-dvipdfmx.pdf" "$work/$name.dvi"
done
