#!/usr/bin/env bash
# Sets up what is missing, builds both targets and prints the fingerprint of
# samples/fox.txt with the native quillsum and with quillsum.exe under Wine.
# At a terminal each waits for one key after its line, as it always does;
# without a terminal (CI, a pipe, cron) there is nothing to wait for and each
# returns at once. quillsum's exit status is 1 by design.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
bash scripts/build.sh native win32

sample=samples/fox.txt
work=$(mktemp -d)
wine_started=0
cleanup() {
    rm -rf "$work"
    if [ "$wine_started" = 1 ]; then bash scripts/wine-server.sh stop; fi
}
trap cleanup EXIT

if (: </dev/tty) 2>/dev/null; then
    echo "(each program waits for a key after its line: press one)"
fi

# show LABEL OUTPUT_FILE PROGRAM...: runs PROGRAM on the sample, showing its
# line as it comes and keeping a copy.
show() {
    local label=$1 copy=$2 status=0
    shift 2
    echo "== $label"
    "$@" "$sample" | tee "$copy" || status=$?
    if [ "$status" -ne 1 ]; then
        echo "demo: $label exited with status $status, not 1" >&2
        exit 1
    fi
}

show "quillsum $sample (native)" "$work/native" build/native/tool/quillsum

bash scripts/wine-server.sh start
wine_started=1
show "quillsum.exe $sample (32-bit Windows, under Wine)" "$work/win32" \
    cmake/wine-run.sh build/win32/tool/quillsum.exe

# The Windows line ends in CR LF, the native one in LF.
if [ "$(tr -d '\r' <"$work/win32")" = "$(cat "$work/native")" ] && [ -s "$work/native" ]; then
    echo "Both print the same fingerprint."
else
    echo "demo: the two programs printed different lines" >&2
    exit 1
fi
