#!/usr/bin/env bash
# Builds sample documents from Markdown with pandoc (Markdown to DOCX and to
# HTML) and WeasyPrint (HTML to PDF).
#
#   tools/make-samples.sh             samples/aufsatz.docx and samples/aufsatz.pdf
#                                     from samples/aufsatz.md
#   tools/make-samples.sh long OUT    a generated 50-page German text PDF at OUT
#                                     (for the whole-program benchmark)
#   tools/make-samples.sh pdf SOURCE TITLE OUT
#                                     the Markdown file SOURCE as a PDF at OUT
#
# pandoc reads "markdown-smart" so that the typography of the source (dashes,
# quotes, ellipses) reaches the outputs unchanged.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tools=$root/tools
reader=markdown-smart

# markdown_to_pdf SOURCE TITLE OUT
markdown_to_pdf() {
  local html
  html=$(mktemp --suffix=.html)
  pandoc --from "$reader" --to html5 --standalone --template "$tools/sample.html5" \
    --metadata pagetitle="$2" --output "$html" "$1"
  weasyprint --stylesheet "$tools/sample.css" "$html" "$3"
  rm -f "$html"
}

make_samples() {
  local source=$root/samples/aufsatz.md
  pandoc --from "$reader" --to docx --output "$root/samples/aufsatz.docx" "$source"
  markdown_to_pdf "$source" "Homeoffice" "$root/samples/aufsatz.pdf"
}

# The paragraphs of the long document. Each page holds a heading and all of
# them, each page starting at a different one: about 320 words, most of one A4
# page.
paragraphs=(
  "Die Digitalisierung verändert den Alltag in Schule und Beruf grundlegend. Wer heute eine Ausbildung beginnt, arbeitet selbstverständlich mit Tablets, Lernplattformen und gemeinsamen Dokumenten. Lehrpersonen stehen vor der Aufgabe, diese Werkzeuge sinnvoll in den Unterricht einzubinden, ohne die Grundlagen aus den Augen zu verlieren."
  "Zudem zeigt sich, dass nicht jede neue Technik einen echten Mehrwert bringt. Manche Anwendungen lenken eher ab, als dass sie das Lernen fördern. Eine sorgfältige Auswahl ist deshalb wichtig — und sie braucht Zeit, Erfahrung und den Austausch im Kollegium."
  "In vielen Gemeinden wurden in den letzten Jahren Schulhäuser renoviert und mit schnellen Netzwerken ausgestattet. Die Kosten dafür trägt meist die öffentliche Hand. Gleichzeitig wächst der Bedarf an Fachleuten, die Geräte warten und bei Störungen rasch helfen können."
  "Schülerinnen und Schüler nutzen digitale Medien auch in ihrer Freizeit intensiv. Sie schreiben Nachrichten, schauen Videos und spielen gemeinsam. Für die Schule ergibt sich daraus die Chance, an bekannte Gewohnheiten anzuknüpfen, aber auch die Pflicht, einen kritischen Umgang mit Informationen zu vermitteln."
  "Ein wichtiger Aspekt ist der Datenschutz. Persönliche Angaben, Noten und Arbeiten dürfen nicht ungeschützt im Netz landen. Die Schulen müssen klare Regeln aufstellen und diese regelmässig überprüfen, damit Eltern und Lernende Vertrauen in die eingesetzten Dienste haben können."
  "Darüber hinaus stellt sich die Frage nach der Gerechtigkeit. Nicht alle Familien verfügen über die gleichen Mittel, um zu Hause eine gute Ausstattung bereitzustellen. Leihgeräte und offene Lernräume können hier einen Ausgleich schaffen — sofern sie gut organisiert sind."
  "Die Erfahrungen der vergangenen Jahre zeigen, dass der Wandel nur gemeinsam gelingt. Lehrpersonen, Schulleitungen, Behörden und Eltern müssen ihre Erwartungen offen besprechen. Kleine Schritte, die sorgfältig ausgewertet werden, führen dabei oft weiter als grosse Programme."
  "Am Ende entscheidet die Qualität des Unterrichts über den Erfolg. Technik kann gute Lehrpersonen unterstützen, sie aber nicht ersetzen. Entscheidend bleibt, dass Lernende verstehen, was sie tun, und dass sie lernen, eigene Gedanken klar und begründet darzustellen."
)

long_markdown() {
  local page i
  for page in $(seq 1 50); do
    echo "::: page"
    echo "## Abschnitt $page: Schule im digitalen Wandel"
    echo
    for i in "${!paragraphs[@]}"; do
      echo "${paragraphs[$(((page + i) % ${#paragraphs[@]}))]}"
      echo
    done
    echo ":::"
    echo
  done
}

make_long() {
  local out=$1 md
  md=$(mktemp --suffix=.md)
  long_markdown >"$md"
  markdown_to_pdf "$md" "Schule im digitalen Wandel" "$out"
  rm -f "$md"
}

case "${1:-}" in
  "") make_samples ;;
  long)
    [ $# -eq 2 ] || { echo "usage: $0 long OUT.pdf" >&2; exit 2; }
    make_long "$2"
    ;;
  pdf)
    [ $# -eq 4 ] || { echo "usage: $0 pdf SOURCE.md TITLE OUT.pdf" >&2; exit 2; }
    markdown_to_pdf "$2" "$3" "$4"
    ;;
  *) echo "usage: $0 [long OUT.pdf | pdf SOURCE.md TITLE OUT.pdf]" >&2; exit 2 ;;
esac
