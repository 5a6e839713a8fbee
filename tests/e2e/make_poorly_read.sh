#!/bin/sh
# Makes poorly-read.pdf, two A4 pages: a text page as WeasyPrint sets it,
# then a page of the same essay as a phone photo that OCR cannot read (out
# of focus, dark towards the corners), joined with pypdf.
#   tests/e2e/make_poorly_read.sh tests/e2e/testdata/poorly-read.pdf
# (needs weasyprint, pdftoppm, ImageMagick, img2pdf and pypdf)
set -eu
out=${1:-poorly-read.pdf}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
page() {
  printf '<html><head><style>@page { size: A4; margin: 2cm } body { font: 12pt/1.5 "DejaVu Serif", serif }</style></head><body><h1>%s</h1>' "$1"
  for _ in 1 2 3 4 5 6; do printf '<p>%s</p>' "$2"; done
  printf '</body></html>'
}
page "Einleitung" "Die Digitalisierung verändert die Schule — und zwar grundlegend. Lehrpersonen stehen vor neuen Aufgaben — sie müssen Medien sinnvoll einsetzen und den Unterricht neu planen." >"$tmp/text.html"
page "Ausblick" "Im Folgenden werden die wichtigsten Chancen und Risiken näher betrachtet. Es ist wichtig zu beachten, dass jede Schule ihren eigenen Weg finden muss." >"$tmp/photo.html"
weasyprint "$tmp/text.html" "$tmp/text-full.pdf"
weasyprint "$tmp/photo.html" "$tmp/photo-source.pdf"
pdftoppm -r 100 -gray -png -singlefile -f 1 -l 1 "$tmp/photo-source.pdf" "$tmp/photo"
convert "$tmp/photo.png" -blur 0x4 \
  \( -size 827x1169 radial-gradient:white-gray10 \) -compose multiply -composite -quality 60 "$tmp/photo.jpg"
img2pdf --pagesize A4 -o "$tmp/photo.pdf" "$tmp/photo.jpg"
/usr/bin/python3 - "$tmp/text-full.pdf" "$tmp/photo.pdf" "$out" <<'PY'
import sys
from pypdf import PdfReader, PdfWriter
writer = PdfWriter()
writer.append(PdfReader(sys.argv[1]), pages=(0, 1))
writer.append(PdfReader(sys.argv[2]))
with open(sys.argv[3], "wb") as f:
    writer.write(f)
PY
