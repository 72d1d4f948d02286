#!/bin/sh
# Compiles the help pages beside this script into OUTPUT_DIR/Help.chm.
#
#   build_help.sh OUTPUT_DIR
#
# chmcmd writes the compiled file into its current folder and reads the project from the folder of
# Help.hhp, so the sources are copied to a temporary folder and compiled there: nothing is ever
# written into the source folder. chmcmd exits with 0 even when it reports errors (a missing
# contents file, a broken link or anchor), so its report is checked as well, and any "Error:" or
# "Warning:" fails the build.
set -eu

if [ "$#" -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 OUTPUT_DIR" >&2
    exit 2
fi

if ! command -v chmcmd >/dev/null 2>&1; then
    echo "build_help.sh: chmcmd not found; install the Debian package fp-utils" >&2
    exit 1
fi

src=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/vistamark-help.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
mkdir "$work/src" "$work/build"
cp "$src"/Help.hhp "$src"/Help.hhc "$src"/Help.hhk "$src"/*.html "$src"/*.css "$work/src/"

status=0
(cd "$work/build" && chmcmd "$work/src/Help.hhp") >"$work/log" 2>&1 || status=$?

# chmcmd's report quotes index and contents entries as they stand in the project, in CP1251.
show_log() {
    if command -v iconv >/dev/null 2>&1; then
        iconv -c -f CP1251 -t UTF-8 "$work/log" 2>/dev/null || true
    else
        cat "$work/log"
    fi
}

fail() {
    echo "build_help.sh: $1" >&2
    show_log | sed 's/^/    /' >&2
    exit 1
}

[ "$status" -eq 0 ] || fail "chmcmd failed with exit code $status"
if grep -a -E '^(Error|Warning)' "$work/log" >/dev/null; then
    fail "chmcmd reported problems"
fi
chm="$work/build/Help.chm"
[ -s "$chm" ] || fail "chmcmd produced no Help.chm"
[ "$(head -c 4 "$chm")" = "ITSF" ] || fail "Help.chm is not a compiled help file"

# Replace the output in one step, so that a failed build never leaves a partial Help.chm behind.
cp "$chm" "$out/.Help.chm.tmp"
mv -f "$out/.Help.chm.tmp" "$out/Help.chm"
echo "build_help.sh: wrote $out/Help.chm"
