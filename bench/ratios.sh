#!/usr/bin/env bash
# The whole program against the tools a user would compare it with. Each
# ratio comes from one hyperfine run in which the commands take turns, round
# by round, so that the load of a shared machine, which makes absolute times
# drift, weighs on them alike; the ratio printed is the median of the rounds'
# ratios. korvane runs with "--log-level error", its output goes to a file.
#
#   bench/ratios.sh [KORVANE [BASELINE]]
#     KORVANE   the binary to measure (default build/default/cmd/korvane/korvane)
#     BASELINE  a binary of the state before a change: every row measures it
#               too, in the same rounds, and the two must print byte-identical
#               findings for the samples, the e2e documents and the 50-page
#               PDF (every difference is shown, then the script fails)
#
# The rows:
#   - a scan of the 50-page German text PDF of tools/make-samples.sh against
#     pdftotext on the same file;
#   - a scan of 1 MB of Markdown (samples/aufsatz.md between plain prose,
#     about 8 000 findings) against textlint with the preset
#     @textlint-ja/textlint-rule-preset-ai-writing, time and peak memory;
#     npm installs textlint into build/bench-textlint when it is not there;
#   - a scan of a one-line Markdown file against `korvane --version`: once
#     with the update check answered by its cache, once offline (a network
#     namespace of its own, when unshare can make one) without a cache, so
#     that the check is tried and fails, as on every run of a school
#     machine without a network;
#   - --force-ocr on a 10-page image-only PDF (a 200 ppi scan of a German
#     text) against tesseract -l deu on its 10 page images (200 dpi grey
#     JPEG, which korvane reads at their own resolution) one after another
#     with OMP_THREAD_LIMIT=1, both on the PIN CPUs and both on all CPUs,
#     and korvane's peak memory;
#   - a PDF report of about 2 000 findings against one of about 200, and
#     the larger one's peak memory, summed over all its processes.
#
# ROUNDS (default 5) is the number of rounds of the pdf, markdown and
# one-line rows, SLOW_ROUNDS (default 2) that of the OCR and report rows;
# LARGE_REPORT=1 adds a report of about 20 000 findings. ROWS (default "pdf
# markdown oneline ocr report") names the rows to run; the comparison with
# BASELINE always runs. PIN (default 4-7 on a machine of 8 CPUs or more,
# else empty) names the CPUs (taskset -c) that every command of the rows
# runs on, the second OCR pair excepted; empty runs them unpinned. LOAD=1
# keeps every CPU outside PIN busy (a busy loop each) while the rows run.
# Not part of the tests.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
korvane=$(realpath "${1:-$root/build/default/cmd/korvane/korvane}")
baseline=${2:+$(realpath "$2")}
rounds=${ROUNDS:-5}
rows=" ${ROWS:-pdf markdown oneline ocr report} "
# row NAME: whether the row NAME is to run.
row() { [[ $rows == *" $1 "* ]]; }
slow_rounds=${SLOW_ROUNDS:-2}

for tool in hyperfine pdftotext pdftoppm tesseract weasyprint npm node python3 taskset; do
  command -v "$tool" >/dev/null || { echo "ratios.sh: $tool is missing (scripts/install-deps.sh; npm comes with Node.js)" >&2; exit 1; }
done

# The yardstick of the Markdown row, installed before the scratch
# environment shuts the network out.
textlint_dir=$root/build/bench-textlint
if row markdown && [ ! -x "$textlint_dir/node_modules/.bin/textlint" ]; then
  echo "installing textlint and @textlint-ja/textlint-rule-preset-ai-writing into $textlint_dir"
  mkdir -p "$textlint_dir"
  npm install --prefix "$textlint_dir" --no-audit --no-fund --loglevel=error \
    textlint @textlint-ja/textlint-rule-preset-ai-writing >/dev/null
fi

# shellcheck source=bench/scratch-env.sh
source "$root/bench/scratch-env.sh"
# pinned CPU: whether the CPU is one of PIN's ("4-7", "0,2-3").
pinned() {
  local part
  for part in ${pin//,/ }; do
    [ "$1" -ge "${part%-*}" ] && [ "$1" -le "${part#*-}" ] && return 0
  done
  return 1
}
cores=$(nproc)
if [ -z "${PIN+set}" ] && [ "$cores" -ge 8 ]; then PIN=4-7; fi
pin=${PIN:-}
# on_pin: the prefix that runs a command on the PIN CPUs.
on_pin=${pin:+taskset -c $pin }
echo "load average before the runs: $(cut -d' ' -f1-3 /proc/loadavg), cores: $cores, pinned to: ${pin:-none}"
if [ "${LOAD:-}" = 1 ]; then
  [ -n "$pin" ] || { echo "ratios.sh: LOAD=1 needs PIN" >&2; exit 1; }
  busy=()
  for cpu in $(seq 0 $((cores - 1))); do
    pinned "$cpu" && continue
    taskset -c "$cpu" sh -c 'while :; do :; done' &
    busy+=("$!")
  done
  trap 'kill "${busy[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT
  echo "load: a busy loop on each of ${#busy[@]} CPUs outside the pinned ones"
fi

# --- inputs -----------------------------------------------------------------

long=$scratch/schule-50-seiten.pdf
"$root/tools/make-samples.sh" long "$long" 2>/dev/null

# Plain German prose without findings, to thin out the essay's findings.
cat >"$scratch/prose.md" <<'EOF'
Am Montag fuhr die Klasse mit dem Zug nach Luzern. Die Lehrerin hatte die Fahrkarten schon am Freitag gekauft, und alle waren pünktlich am Bahnhof. Unterwegs lasen einige Kinder, andere schauten aus dem Fenster und zählten die Kühe auf den Weiden.

Im Museum erklärte ein älterer Herr die Geschichte der Stadt. Er zeigte alte Karten, Münzen und Werkzeuge aus der Zeit, als die Brücke noch aus Holz gebaut wurde. Die Schüler stellten viele Fragen, und er beantwortete jede davon geduldig.

Nach dem Mittagessen am See gingen sie zu Fuss zurück zum Bahnhof. Es regnete ein wenig, aber niemand beklagte sich. Am Abend schrieb jeder einen kurzen Bericht über den Ausflug, den die Lehrerin am nächsten Tag einsammelte.
EOF
# make_markdown OUT ESSAYS PROSE_PER_ESSAY [MIN_BYTES]: the essay ESSAYS
# times, or until the text holds MIN_BYTES, each followed by the prose.
make_markdown() {
  python3 - "$root/samples/aufsatz.md" "$scratch/prose.md" "$@" <<'EOF'
import sys
essay, prose, out, essays, prose_count = open(sys.argv[1]).read(), open(sys.argv[2]).read(), sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
min_bytes = int(sys.argv[6]) if len(sys.argv) > 6 else 0
parts, size, n = [], 0, 0
while n < essays or size < min_bytes:
    for part in [essay] + [prose] * prose_count:
        parts.append(part + "\n")
        size += len(part.encode()) + 1
    n += 1
open(out, "w").write("".join(parts))
EOF
}
megabyte=$scratch/megabyte.md
make_markdown "$megabyte" 0 5 $((1 << 20))
oneline=$scratch/eine-zeile.md
echo "Am Montag fuhr die Klasse mit dem Zug nach Luzern." >"$oneline"
report_small=$scratch/report-200.md report_large=$scratch/report-2000.md report_huge=$scratch/report-20000.md
make_markdown "$report_small" 4 0
make_markdown "$report_large" 38 0
if [ "${LARGE_REPORT:-}" = 1 ]; then make_markdown "$report_huge" 380 0; fi

# Ten pages of the long PDF as a scan (200 dpi JPEG), laid out by WeasyPrint
# one image per page.
if row ocr; then
  mkdir -p "$scratch/scan"
  pdftoppm -f 1 -l 10 -r 200 -gray -jpeg "$long" "$scratch/scan/p"
  {
    echo '<html><head><style>@page { size: A4; margin: 0 } img { width: 210mm; height: 297mm; display: block }</style></head><body>'
    for image in "$scratch"/scan/p-*.jpg; do echo "<img src=\"$image\">"; done
    echo '</body></html>'
  } >"$scratch/scan.html"
  scanned=$scratch/scan-10-seiten.pdf
  weasyprint "$scratch/scan.html" "$scanned" 2>/dev/null
  cat >"$scratch/tesseract-pages.sh" <<EOF
export OMP_THREAD_LIMIT=1
for page in "$scratch"/scan/p-*.jpg; do tesseract "\$page" - -l deu >/dev/null 2>&1; done
EOF
fi

echo '{ "rules": { "@textlint-ja/preset-ai-writing": true } }' >"$scratch/textlintrc.json"
textlint="$textlint_dir/node_modules/.bin/textlint --config $scratch/textlintrc.json --format compact"

# --- measuring ----------------------------------------------------------------

cat >"$scratch/measure.py" <<'EOF'
"""Helpers of ratios.sh.

  measure.py rss RUNS CMD...          median peak RSS in MiB of the command
                                      and all it waited for (WeasyPrint too),
                                      and the median wall time in seconds
  measure.py pss RUNS CMD...          the same for a command whose children
                                      run at once: the peak of the summed
                                      proportional set size (shared pages
                                      counted once) of its process tree,
                                      sampled every 50 ms
  measure.py ratio JSON N I:J...      medians of the N commands of a hyperfine
                                      run with rounds, then for each pair the
                                      median of the rounds' ratios of command
                                      I to command J
"""
import json
import os
import statistics
import sys
import time


def peaks(runs, argv, wait):
    """Runs argv `runs` times; `wait(pid)` waits for one run and gives its
    peak in MiB. Prints the median peak and the median wall time."""
    peak, seconds = [], []
    for _ in range(runs):
        start = time.monotonic()
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=[
            (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0),
            (os.POSIX_SPAWN_OPEN, 2, "/dev/null", os.O_WRONLY, 0)])
        peak.append(wait(pid))
        seconds.append(time.monotonic() - start)
    print(f"{statistics.median(peak):.0f} {statistics.median(seconds):.1f}")


def rss_peak(pid):
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_maxrss / 1024


def tree_pss(root):
    """Summed PSS in KiB of `root` and its descendants."""
    children = {}
    for name in os.listdir("/proc"):
        try:
            with open(f"/proc/{name}/stat") as f:
                stat = f.read()
            children.setdefault(int(stat[stat.rfind(")") + 2:].split()[1]), []).append(int(name))
        except (OSError, ValueError):
            pass
    total, pending = 0, [root]
    while pending:
        pid = pending.pop()
        pending += children.get(pid, [])
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                total += next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except (OSError, StopIteration):
            pass
    return total


def pss_peak(pid):
    peak = 0
    while os.waitpid(pid, os.WNOHANG) == (0, 0):
        peak = max(peak, tree_pss(pid))
        time.sleep(0.05)
    return peak / 1024


def ratio(path, n, pairs):
    results = json.load(open(path))["results"]
    times = [[] for _ in range(n)]
    for i, result in enumerate(results):
        times[i % n].append(result["times"][0])
    medians = [statistics.median(t) for t in times]
    ratios = []
    for pair in pairs:
        a, b = (times[int(k)] for k in pair.split(":"))
        ratios.append(statistics.median(x / y for x, y in zip(a, b)))
    print(" ".join(f"{m:.3f}" for m in medians), " ".join(f"{r:.3f}" for r in ratios))


if sys.argv[1] in ("rss", "pss"):
    peaks(int(sys.argv[2]), sys.argv[3:], {"rss": rss_peak, "pss": pss_peak}[sys.argv[1]])
else:
    ratio(sys.argv[2], int(sys.argv[3]), sys.argv[4:])
EOF

binaries=("$korvane")
names=("korvane")
if [ -n "$baseline" ]; then
  binaries+=("$baseline")
  names+=("baseline")
fi

# rounds ROUNDS PAIRS COMMANDS...: one hyperfine run in which the commands
# take turns round by round; sets `values` to their medians followed by the
# ratio of each pair "I:J" of command indexes (PAIRS, blank-separated).
rounds() {
  local row_rounds=$1 pairs=$2
  shift 2
  hyperfine --shell=none --ignore-failure --runs 1 -L round "$(seq -s, 1 "$row_rounds")" \
    --output="$scratch/output.txt" --export-json "$scratch/row.json" "$@" >/dev/null 2>&1
  # shellcheck disable=SC2086
  read -r -a values <<<"$(python3 "$scratch/measure.py" ratio "$scratch/row.json" $# $pairs)"
}

# The prefix of every command that time_row and rss_row run (the PIN CPUs
# unless a row says otherwise).
run_on=$on_pin

# time_row TITLE ROUNDS YARDSTICK_NAME YARDSTICK KORVANE_ARGS...: every
# binary on KORVANE_ARGS against the yardstick command.
time_row() {
  local title=$1 row_rounds=$2 yardstick_name=$3 yardstick=$4
  shift 4
  local commands=() pairs="" i
  for i in "${!binaries[@]}"; do
    commands+=("$run_on${binaries[$i]} --log-level error $*")
    pairs+=" $i:${#binaries[@]}"
  done
  rounds "$row_rounds" "$pairs" "${commands[@]}" "$run_on$yardstick"
  echo "$title"
  for i in "${!binaries[@]}"; do
    printf '  %-9s %8.3f s   %s %8.3f s   ratio %.3f\n' "${names[$i]}" "${values[$i]}" \
      "$yardstick_name" "${values[${#binaries[@]}]}" "${values[$((${#binaries[@]} + 1 + i))]}"
  done
}

# rss_row TITLE RUNS YARDSTICK_MIB ARGS...: each binary's median peak
# memory for ARGS, and its ratio to YARDSTICK_MIB unless that is "-".
# MEASURE (default rss) names how measure.py takes the peak.
rss_row() {
  local title=$1 runs=$2 yardstick=$3 i values
  shift 3
  echo "$title"
  for i in "${!binaries[@]}"; do
    # shellcheck disable=SC2086
    read -r -a values <<<"$(python3 "$scratch/measure.py" "${MEASURE:-rss}" "$runs" $run_on"${binaries[$i]}" \
      --log-level error "$@")"
    printf '  %-9s %8s MiB' "${names[$i]}" "${values[0]}"
    [ "$yardstick" = - ] || printf '   ratio %.3f' "$(echo "${values[0]} $yardstick" | awk '{print $1 / $2}')"
    echo
  done
}

if row pdf; then
  echo
  time_row "50-page German text PDF (time)" "$rounds" pdftotext "pdftotext $long $scratch/long.txt" "$long"
fi
if row markdown; then
  echo
  time_row "1 MB Markdown, $(grep -c '' "$megabyte") lines (time)" "$rounds" textlint "$textlint $megabyte" "$megabyte"
  # shellcheck disable=SC2086
  read -r -a values <<<"$(python3 "$scratch/measure.py" rss "$rounds" $textlint "$megabyte")"
  textlint_mib=${values[0]}
  rss_row "1 MB Markdown (peak memory; textlint $textlint_mib MiB)" "$rounds" "$textlint_mib" "$megabyte"
fi
if row oneline; then
  echo
  time_row "one-line Markdown, update check answered by its cache (time)" "$rounds" "--version" \
    "$korvane --version" "$oneline"
  if unshare -n true 2>/dev/null; then
    # No network, no proxy, no cache: the update check is tried and fails.
    mkdir -p "$scratch/no-config"
    run_on="${on_pin}env -u http_proxy -u https_proxy -u HTTPS_PROXY XDG_CONFIG_HOME=$scratch/no-config unshare -n "
    time_row "one-line Markdown, offline without an update cache (time)" "$rounds" "--version" \
      "$korvane --version" "$oneline"
    run_on=$on_pin
  else
    echo "one-line Markdown offline: skipped, unshare cannot make a network namespace here"
  fi
fi
if row ocr; then
  echo
  # On the PIN CPUs, then on all.
  ocr_runs=("$on_pin")
  [ -z "$on_pin" ] || ocr_runs+=("")
  for run_on in "${ocr_runs[@]}"; do
    where="all $cores CPUs"
    [ -z "$run_on" ] || where="CPUs $pin"
    time_row "--force-ocr, 10-page image-only PDF, on $where (time)" \
      "$slow_rounds" "tesseract x10" "bash $scratch/tesseract-pages.sh" --force-ocr "$scanned"
  done
  run_on=$on_pin
  rss_row "--force-ocr, 10-page image-only PDF (peak memory, on ${pin:-all CPUs})" 1 - --force-ocr "$scanned"
fi
if row report; then
  echo
  for b in "${binaries[@]}"; do
    echo "report findings ($b): $("$b" --log-level error "$report_small" | grep -o 'Total: [0-9]*') and" \
      "$("$b" --log-level error "$report_large" | grep -o 'Total: [0-9]*')"
  done
  # Each binary's large report against its own small one.
  commands=()
  pairs=""
  for i in "${!binaries[@]}"; do
    commands+=("$on_pin${binaries[$i]} --log-level error $report_large --report $scratch/large.pdf"
      "$on_pin${binaries[$i]} --log-level error $report_small --report $scratch/small.pdf")
    pairs+=" $((2 * i)):$((2 * i + 1))"
  done
  rounds "$slow_rounds" "$pairs" "${commands[@]}"
  echo "PDF report of ~2 000 findings, against one of ~200 (time)"
  for i in "${!binaries[@]}"; do
    printf '  %-9s %8.3f s   ~200 %8.3f s   ratio %.3f\n' "${names[$i]}" "${values[$((2 * i))]}" \
      "${values[$((2 * i + 1))]}" "${values[$((${#commands[@]} + i))]}"
  done
  # WeasyPrint lays out a long report in several processes at once.
  MEASURE=pss rss_row "PDF report of ~2 000 findings (peak memory, all processes)" 1 - "$report_large" \
    --report "$scratch/large.pdf"
  if [ "${LARGE_REPORT:-}" = 1 ]; then
    echo "PDF report of ~20 000 findings (one run)"
    for i in "${!binaries[@]}"; do
      # shellcheck disable=SC2086
      read -r -a values <<<"$(python3 "$scratch/measure.py" pss 1 $on_pin"${binaries[$i]}" --log-level error \
        "$report_huge" --report "$scratch/huge.pdf")"
      printf '  %-9s %8s s %8s MiB   %s\n' "${names[$i]}" "${values[1]}" "${values[0]}" \
        "$([ -s "$scratch/huge.pdf" ] && echo written || echo 'no report')"
      rm -f "$scratch/huge.pdf"
    done
  fi
fi

if [ -n "$baseline" ]; then
  echo
  different=0
  for document in "$root"/samples/* "$root"/tests/e2e/testdata/* "$root"/tests/e2e/testdata/*/*.pdf "$long"; do
    [ -f "$document" ] || continue
    "$korvane" --log-level error "$document" >"$scratch/new.txt"
    "$baseline" --log-level error "$document" >"$scratch/old.txt"
    if cmp -s "$scratch/new.txt" "$scratch/old.txt"; then
      echo "findings of $(basename "$document"): byte-identical ($(wc -c <"$scratch/new.txt") bytes)"
    else
      echo "findings of $(basename "$document"): DIFFERENT"
      diff "$scratch/old.txt" "$scratch/new.txt" | head -20 || true
      different=1
    fi
  done
  exit "$different"
fi
