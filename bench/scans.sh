#!/usr/bin/env bash
# Scans and photos against the text they were made from. Two German essays,
# one written by a pupil and one in a chatbot's style, become text PDFs, and
# each of their pages then becomes an image as a copier or a phone gives it:
#
#   clean    150 dpi grey JPEG, a copier's default
#   speckle  the same with 0.5 % of the pixels salt-and-pepper
#   blur     the same, out of focus (Gaussian blur, sigma 1 pixel)
#   rotated  the same, turned by 2 degrees
#   photo    200 dpi, lit from one corner (down to a fifth of the light at
#            the far one), low contrast, grain, slight perspective
#   dark     200 dpi, a phone photo in dim light and out of focus (Gaussian
#            blur, sigma 3.8 pixels), low contrast, slight perspective
#
# Each variant's pages make an image-only PDF (img2pdf); "forced" is the
# text PDF itself read with --force-ocr. Two more texts, a pupil's account
# with spaced en dashes ("–") and no em dash, are set in a LaTeX font
# (pdflatex, Latin Modern) and in DejaVu Serif: OCR must give them no em
# dash. korvane scans the text PDF and every variant, and the table shows,
# per variant, the findings (rule and page) that the text version has and
# the variant lacks, and the extra ones, HIGH ones marked; "HIGH kept" is
# the share of the text version's HIGH findings that the variant has too,
# "em dash" the number of em-dash findings.
#
#   bench/scans.sh KORVANE [KEEP]
#     KORVANE  the binary to measure
#     KEEP     a directory to leave the made PDFs and korvane's outputs in
#
# Goals: a clean scan gives the text version's findings on their pages; no
# variant gives a HIGH finding that the text version lacks; the chatbot
# essay keeps at least 90 % of its HIGH findings on every scan and 70 % on
# the photo; the dark photo is named in the warning of poorly read pages;
# the texts with en dashes give no em-dash finding. Not part of the tests.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 KORVANE [KEEP]" >&2; exit 2; }
korvane=$(realpath "$1")
keep=${2:+$(realpath -m "$2")}

for tool in pandoc pdflatex weasyprint pdftoppm convert img2pdf python3; do
  command -v "$tool" >/dev/null || { echo "scans.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

# shellcheck source=bench/scratch-env.sh
source "$root/bench/scratch-env.sh"

cat >"$scratch/human.md" <<'EOF'
# Mein Praktikum in der Schreinerei

Im letzten Sommer habe ich zwei Wochen in der Schreinerei Baumann in unserem Dorf gearbeitet. Ich wollte wissen, ob der Beruf zu mir passt, weil ich gerne mit den Händen arbeite und in der Schule das Werken immer mein liebstes Fach war. Mein Onkel kennt den Chef, und so durfte ich schon am ersten Montag um sieben Uhr in der Werkstatt stehen.

Am ersten Tag zeigte mir der Lehrling Marco die Maschinen. Er erklärte mir, welche ich selbst benutzen darf und welche nur die Fachleute bedienen. Die grosse Kreissäge war für mich tabu, aber an der Bandschleifmaschine durfte ich nach einer Stunde selbst arbeiten. Ich musste eine Schutzbrille tragen und Gehörschutz, weil es in der Halle sehr laut ist. Am Abend war ich müde, und meine Hände rochen nach Holz.

In der ersten Woche baute ich mit Marco ein kleines Regal aus Fichtenholz. Wir haben die Bretter gemessen, angezeichnet und zugeschnitten. Dann haben wir die Kanten geschliffen und die Teile zusammengeleimt. Das Leimen war schwieriger, als ich gedacht hatte, weil alles gerade sein muss, bevor der Leim trocknet. Beim ersten Versuch war eine Seite schief, und wir mussten sie wieder lösen. Marco lachte nur und sagte, das sei ihm am Anfang auch oft passiert.

Am Mittwoch fuhren wir mit dem Lieferwagen zu einer Kundin, die eine neue Küche bekam. Ich durfte die Schubladen tragen und die Griffe anschrauben. Die Kundin brachte uns Kaffee und Kuchen, und der Chef erzählte, dass er die Küche selbst geplant hatte. Ich fand es spannend zu sehen, wie aus einer Zeichnung auf dem Computer eine richtige Küche wird.

## Die zweite Woche

In der zweiten Woche wurde es ruhiger. Ich half beim Aufräumen des Holzlagers und sortierte Reste nach ihrer Länge. Das war nicht besonders spannend, aber der Chef meinte, Ordnung sei in einer Werkstatt das Wichtigste. Am Donnerstag durfte ich ein Schneidebrett für meine Mutter machen. Ich wählte ein Stück Nussbaum, das sehr schön gemasert war, und ölte es am Schluss zweimal ein.

Was mir gefallen hat, war die Stimmung im Team. Alle halfen einander, und beim Znüni wurde viel gelacht. Weniger gefallen hat mir der Staub, der trotz Absaugung überall hinkommt. Ich habe auch gemerkt, dass man im Winter früh aufstehen muss, wenn die Arbeit um sieben Uhr beginnt.

Nach den zwei Wochen bin ich sicher, dass ich eine Lehre als Schreiner machen möchte. Ich habe mich schon für eine Schnupperlehre in einem grösseren Betrieb in der Stadt angemeldet, damit ich vergleichen kann. Meine Eltern finden die Idee gut, und mein Onkel hat versprochen, mir beim Schreiben der Bewerbung zu helfen.

Zum Schluss möchte ich Herrn Baumann und Marco danken. Sie haben sich viel Zeit für mich genommen und mir geduldig alles erklärt. Das Schneidebrett steht jetzt in unserer Küche, und meine Mutter benutzt es jeden Tag.
EOF

cat >"$scratch/chatbot.md" <<'EOF'
Gerne! Hier ist ein Aufsatz zum Thema Digitalisierung in der Schule — klar gegliedert und gut lesbar.

# Digitalisierung in der Schule: Chancen und Herausforderungen

## Einleitung

Die Digitalisierung verändert unsere Gesellschaft grundlegend — und die Schule bildet dabei keine Ausnahme. Tablets, Lernplattformen und künstliche Intelligenz prägen den Unterricht heute stärker denn je. Es ist wichtig zu beachten, dass diese Entwicklung nicht nur die Lernenden betrifft, sondern auch die Lehrpersonen und die Eltern.

Experten betonen, dass digitale Medien das Lernen grundsätzlich verbessern können. Studien zeigen zudem, dass die Motivation der Schülerinnen und Schüler vermutlich steigt, wenn der Unterricht abwechslungsreich gestaltet wird. [Quelle einfügen]

## Die Vorteile im Überblick

Die Vorteile der digitalen Schule sind vielfältig — und sie reichen weit über den Unterricht hinaus. Lernende können in ihrem eigenen Tempo arbeiten, Lehrpersonen erhalten schnell eine Rückmeldung über den Lernstand, und Eltern sehen jederzeit, woran ihr Kind gerade arbeitet. Darüber hinaus ist der Zugang zu Wissen heute so einfach wie nie zuvor — eine bahnbrechende Entwicklung, die das Lernen nachhaltig prägt.

Ein weiterer Punkt ist die Zusammenarbeit. Gemeinsame Dokumente ermöglichen es, Projekte im Team zu bearbeiten — auch über die Grenzen des Schulzimmers hinaus. Dies unterstreicht die Bedeutung digitaler Kompetenzen in einer sich ständig wandelnden Welt.

## Die Herausforderungen

Allerdings gibt es auch Schattenseiten, die man keinesfalls übersehen sollte. Die ständige Erreichbarkeit führt möglicherweise zu Stress, und die Konzentration leidet unter der Flut an Benachrichtigungen. Zudem sind nicht alle Familien gleich gut ausgestattet — ein Umstand, der die Chancengerechtigkeit gefährdet.

Auch der Datenschutz ist von entscheidender Bedeutung. Persönliche Daten der Lernenden müssen sorgfältig geschützt werden, was klare Regeln und eine regelmässige Überprüfung voraussetzt. Wie eine Lehrerin es treffend formulierte: „Das Tablet ersetzt keine gute Lehrperson.“

## Fazit

Zusammenfassend lässt sich sagen, dass die Digitalisierung eine große Chance für die Schule darstellt — sofern sie mit Bedacht umgesetzt wird. Schulen, Eltern und Politik müssen gemeinsam Lösungen finden, damit alle Lernenden davon profitieren. Letztlich gilt: Die Technik ist nur so gut wie die Menschen, die sie nutzen.

Es bleibt spannend zu beobachten, wie sich die Schule in den nächsten Jahren weiterentwickelt — eines ist jedoch gewiss: Der Wandel hat gerade erst begonnen. Die Bildung der Zukunft ist ein Schlüssel für eine gerechte Gesellschaft, und das Bewusstsein dafür wächst stetig.

Ich hoffe, das hilft! Wenn Sie weitere Fragen haben, lassen Sie es mich einfach wissen.
EOF

cat >"$scratch/dashes.md" <<'EOF'
# Unser Ausflug ins Verkehrshaus

Am Freitag fuhr unsere Klasse mit dem Zug nach Luzern – zum ersten Mal ohne unsere Eltern. Wir trafen uns um halb acht am Bahnhof, und Frau Keller zählte uns dreimal, bevor wir einsteigen durften.

Im Verkehrshaus gab es mehr zu sehen, als wir an einem Tag schaffen konnten. Die alten Lokomotiven standen in einer riesigen Halle – manche davon über hundert Jahre alt. Ein Mann in einer blauen Uniform erklärte uns, wie eine Dampflok funktioniert. Er sprach schnell und mit vielen Fachwörtern, aber wir verstanden trotzdem das Wichtigste: Wasser wird heiss, der Dampf drückt, und die Räder drehen sich.

## Der Flugsimulator

Am meisten freute ich mich auf den Flugsimulator. Wir mussten lange anstehen – fast eine halbe Stunde –, aber das Warten lohnte sich. Ich durfte ein kleines Flugzeug über die Alpen steuern und landete am Schluss sogar auf der Piste. Mein Freund Luca stürzte zweimal ab und lachte jedes Mal so laut, dass die Leute hinter uns den Kopf schüttelten.

Nach dem Mittagessen besuchten wir die Ausstellung über die Schifffahrt. Dort hing ein Modell eines Raddampfers, der früher auf dem Vierwaldstättersee fuhr. Frau Keller erzählte, dass ihr Grossvater auf einem solchen Schiff gearbeitet habe – als Heizer, der die Kohle in den Kessel schaufelte.

## Zurück nach Hause

Um vier Uhr mussten wir gehen, obwohl wir gerne geblieben wären. Im Zug waren alle müde, und es wurde ziemlich still. Ich schaute aus dem Fenster und dachte an den Flugsimulator – vielleicht werde ich später einmal Pilot. Zu Hause erzählte ich meinen Eltern alles, und mein Vater versprach, im Sommer noch einmal mit mir hinzufahren.
EOF

# latex_pdf SOURCE OUT: the Markdown file SOURCE set by pdflatex in Latin
# Modern, as a thesis template sets it.
latex_pdf() {
  local dir
  dir=$(mktemp -d)
  {
    printf '%s\n' '\documentclass[11pt,a4paper]{article}' '\usepackage[T1]{fontenc}' '\usepackage{lmodern}' \
      '\usepackage[ngerman]{babel}' '\setcounter{secnumdepth}{0}' '\begin{document}'
    pandoc --from markdown-smart-auto_identifiers --to latex "$1"
    printf '%s\n' '\end{document}'
  } >"$dir/text.tex"
  (cd "$dir" && pdflatex -interaction=batchmode text.tex >/dev/null)
  mv "$dir/text.pdf" "$2"
  rm -rf "$dir"
}

# speckle.py PGM SHARE: sets SHARE of the grey image's pixels, chosen at
# random (the same ones on every run), to black or white.
cat >"$scratch/speckle.py" <<'EOF'
import random, re, sys
path, share = sys.argv[1], float(sys.argv[2])
data = open(path, "rb").read()
header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+\d+\s", data)
width, height = int(header[1]), int(header[2])
pixels = bytearray(data[header.end():])
rng = random.Random(path.rsplit("/", 1)[-1])
for i in rng.sample(range(width * height), int(width * height * share)):
    pixels[i] = rng.choice((0, 255))
open(path, "wb").write(data[:header.end()] + pixels)
EOF

# jpeg PGM DPI [CONVERT-OPTIONS...]: the grey image as a JPEG beside it.
jpeg() {
  local pgm=$1 dpi=$2
  shift 2
  convert "$pgm" "$@" -density "$dpi" -units PixelsPerInch -quality 75 "${pgm%.pgm}.jpg"
}

# photo PGM LEVELS LIGHT GRAIN BLUR: the page as a phone photographs it on
# a desk: ink and paper at LEVELS, under LIGHT (a radial gradient from the
# top-left corner), with GRAIN, out of focus by BLUR.
photo() {
  local pgm=$1 w h
  read -r w h < <(identify -format '%w %h\n' "$pgm")
  jpeg "$pgm" 200 +level "$2" \
    \( -size $((2 * w))x$((2 * h)) "radial-gradient:$3" -crop "${w}x${h}+0+0" +repage \) \
    -compose multiply -composite -attenuate "$4" +noise Gaussian -blur "0x$5" -virtual-pixel edge \
    -distort Perspective "0,0 30,20  $w,0 $((w - 10)),40  0,$h 10,$((h - 30))  $w,$h $((w - 40)),$h"
}

# variant ESSAY NAME: the image-only PDF $scratch/ESSAY-NAME.pdf.
variant() {
  local essay=$1 name=$2 dir=$scratch/$1-$2 dpi=150 pgm
  case $name in photo | dark) dpi=200 ;; esac
  mkdir -p "$dir"
  pdftoppm -r "$dpi" -gray "$scratch/$essay-text.pdf" "$dir/p"
  for pgm in "$dir"/p-*.pgm; do
    case $name in
      clean) jpeg "$pgm" "$dpi" ;;
      speckle) python3 "$scratch/speckle.py" "$pgm" 0.005 && jpeg "$pgm" "$dpi" ;;
      blur) jpeg "$pgm" "$dpi" -blur 0x1 ;;
      rotated) jpeg "$pgm" "$dpi" -background white -rotate 2 ;;
      photo) photo "$pgm" 18%,88% white-gray20 0.15 0.7 ;;
      dark) photo "$pgm" 20%,70% gray45-gray40 0.05 3.8 ;;
    esac
  done
  img2pdf "$dir"/p-*.jpg -o "$scratch/$essay-$name.pdf"
}

variants=(clean speckle blur rotated photo dark)
essays=(human chatbot latex dejavu)
for essay in "${essays[@]}"; do
  case $essay in
    latex) latex_pdf "$scratch/dashes.md" "$scratch/$essay-text.pdf" ;;
    dejavu) "$root/tools/make-samples.sh" pdf "$scratch/dashes.md" "$essay" "$scratch/$essay-text.pdf" 2>/dev/null ;;
    *) "$root/tools/make-samples.sh" pdf "$scratch/$essay.md" "$essay" "$scratch/$essay-text.pdf" 2>/dev/null ;;
  esac
  pids=()
  for name in "${variants[@]}"; do
    variant "$essay" "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
done

# The plain output of each scan, and the seconds it took.
for essay in "${essays[@]}"; do
  for name in text forced "${variants[@]}"; do
    args=("$scratch/$essay-$name.pdf")
    [ "$name" = forced ] && args=(--force-ocr "$scratch/$essay-text.pdf")
    start=$EPOCHREALTIME
    "$korvane" --log-level error "${args[@]}" >"$scratch/$essay-$name.out" 2>&1 || true
    echo "$start $EPOCHREALTIME" >"$scratch/$essay-$name.seconds"
  done
done
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$scratch"/*.pdf "$scratch"/*.out "$keep/"
fi

python3 - "$scratch" "${essays[*]}" forced "${variants[@]}" <<'EOF'
import re, sys
from collections import Counter

scratch, essays, variants = sys.argv[1], sys.argv[2].split(), sys.argv[3:]
head = re.compile(r"^#\d+ +(\S+) +(\S+)$")


def findings(path):
    """(rule, page, confidence) of each finding block, and the last warning
    or error line, or the clean box."""
    found, note = Counter(), ""
    current = None
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        if m := head.match(line):
            current = [m[2], "?", m[1]]
        elif current and line.startswith("   Page: "):
            current[1] = line[len("   Page: "):]
            found[tuple(current)] += 1
            current = None
        elif line.startswith((" WARNING ", " ERROR ")):
            note = line.strip()
        elif "No issues detected" in line:
            note = "the clean box"
    return found, note


def show(counter):
    items = []
    for (rule, page, confidence), n in sorted(counter.items(), key=lambda i: (i[0][1], i[0][0])):
        mark = " HIGH" if confidence == "HIGH" else ""
        items.append(f"{rule}@{page}{mark}" + (f" x{n}" if n > 1 else ""))
    return ", ".join(items) or "-"


for essay in essays:
    text, _ = findings(f"{scratch}/{essay}-text.out")
    high = Counter({k: n for k, n in text.items() if k[2] == "HIGH"})
    print(f"\n{essay} essay: the text version has {sum(text.values())} findings, {sum(high.values())} HIGH")
    print(f"{'variant':<9} {'findings':>8} {'HIGH':>5} {'HIGH kept':>10} {'extra HIGH':>11} {'em dash':>8} {'seconds':>8}")
    details = []
    for name in ["text"] + variants:
        got, note = findings(f"{scratch}/{essay}-{name}.out")
        lacks, extra = text - got, got - text
        got_high = Counter({k: n for k, n in got.items() if k[2] == "HIGH"})
        kept = f"{100 * sum((high & got_high).values()) / sum(high.values()):.0f} %" if high else "-"
        extra_high = sum(n for k, n in extra.items() if k[2] == "HIGH")
        start, end = map(float, open(f"{scratch}/{essay}-{name}.seconds").read().split())
        seconds = end - start
        em_dashes = sum(n for k, n in got.items() if k[0] == "em-dash")
        print(f"{name:<9} {sum(got.values()):>8} {sum(got_high.values()):>5} {kept:>10} {extra_high:>11} {em_dashes:>8} {seconds:>8.1f}")
        if name != "text":
            details.append(f"  {name}: lacks {show(lacks)}; extra {show(extra)}" + (f"; output: {note}" if note else ""))
    print("\n".join(details))
EOF
