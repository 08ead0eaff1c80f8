#!/usr/bin/env bash
# Sets up what is missing, builds every target and prints the fingerprint of
# samples/fox.txt with the native quillsum and with quillsum.exe for 32-bit
# and 64-bit Windows under Wine. At a terminal each waits for one key after
# its line, as it always does; without a terminal (CI, a pipe, cron) there is
# nothing to wait for and each returns at once. quillsum's exit status is 1
# by design.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
bash scripts/build.sh native win32 win64

sample=samples/fox.txt
work=$(mktemp -d)
wine_started=()
cleanup() {
    rm -rf "$work"
    local arch
    for arch in "${wine_started[@]}"; do bash scripts/wine-server.sh stop "$arch"; done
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

for arch in win32 win64; do
    bash scripts/wine-server.sh start "$arch"
    wine_started+=("$arch")
    show "quillsum.exe $sample ($arch, under Wine)" "$work/$arch" \
        scripts/wine-run.sh "$arch" "build/$arch/tool/quillsum.exe"
done

# The Windows lines end in CR LF, the native one in LF.
for arch in win32 win64; do
    if [ "$(tr -d '\r' <"$work/$arch")" != "$(cat "$work/native")" ] || [ ! -s "$work/native" ]; then
        echo "demo: quillsum.exe ($arch) and the native quillsum printed different lines" >&2
        exit 1
    fi
done
echo "All three print the same fingerprint."
