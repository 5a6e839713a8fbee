# shellcheck shell=bash
# Sourced by the whole-program benchmarks: a scratch directory ($scratch,
# removed on exit) with its own HOME, XDG_CONFIG_HOME and TMPDIR, colour
# off, no KORVANE_* settings, and the HTTP(S) proxies pointed at a closed
# loopback port, so that the update notice never reaches a network host.
# The update cache holds a check made just now that found no newer release,
# as it does for a user with a network on every run after the day's first:
# the notice then neither asks the network nor loads the HTTP stack.

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config/korvane" "$scratch/tmp"
checked_at=$(date -u +%Y-%m-%dT%H:%M:%SZ)
printf '{"checked_at": "%s", "latest_version": "v0.0.0", "download_url": "", "released": "%s"}\n' \
  "$checked_at" "$checked_at" >"$scratch/config/korvane/update_check.json"

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch/tmp NO_COLOR=1
export http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9 HTTPS_PROXY=http://127.0.0.1:9
unset KORVANE_DISABLE KORVANE_REPORT KORVANE_FORCE_OCR KORVANE_VERBOSE KORVANE_LOG_LEVEL \
  KORVANE_LANGUAGE KORVANE_UI_LANGUAGE KORVANE_LOCALE
