#!/usr/bin/env bash
# Checks an installed korvane whose poppler module is a file of its own
# (KORVANE_EMBED_POPPLER=OFF), as a package holds it, and scans a document
# with it:  check-staged-install.sh <prefix> <document>
# <prefix> is the installed tree's prefix, e.g. stage/usr after
# `DESTDIR=stage cmake --install`.
set -euo pipefail
prefix=$1
document=$2

fail() { echo "check-staged-install: $*" >&2; exit 1; }

program="$prefix/bin/korvane"
[ -x "$program" ] || fail "no program at $program"
[ -f "$prefix/share/man/man1/korvane.1" ] || fail "no manual page in $prefix/share/man/man1"
modules=("$prefix"/lib*/korvane/korvane-poppler.so "$prefix"/lib/*/korvane/korvane-poppler.so)
module=
for m in "${modules[@]}"; do [ -f "$m" ] && module=$m; done
[ -n "$module" ] || fail "no poppler module under $prefix/lib"
# dh_strip and dpkg-shlibdeps read the module: it is stripped, and names
# the poppler library it needs.
! readelf -S "$module" | grep -qE '\.(symtab|debug_)' || fail "$module is not stripped"
readelf -d "$module" | grep -q 'NEEDED.*libpoppler-cpp' || fail "$module does not name libpoppler-cpp"
! readelf -S "$program" | grep -qE '\.(symtab|debug_)' || fail "$program is not stripped"

echo "check-staged-install: $program with $module"
"$program" "$document"
