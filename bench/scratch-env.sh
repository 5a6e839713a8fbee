# shellcheck shell=bash
# Sourced by the whole-program benchmarks: a scratch directory ($scratch,
# removed on exit) with its own HOME, XDG_CONFIG_HOME and TMPDIR, colour
# off, no KORVANE_* settings, and the HTTP(S) proxies pointed at a closed
# loopback port, so that the update notice never reaches a network host.

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/tmp"

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch/tmp NO_COLOR=1
export http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9 HTTPS_PROXY=http://127.0.0.1:9
unset KORVANE_DISABLE KORVANE_REPORT KORVANE_FORCE_OCR KORVANE_VERBOSE KORVANE_LOG_LEVEL \
  KORVANE_LANGUAGE KORVANE_UI_LANGUAGE KORVANE_LOCALE
