#!/usr/bin/env bash
# library_reproducible.sh <source dir> <preset> <targets> <file>...
# Builds the comma-separated targets twice from clean, in two differently
# named folders, and checks that each file (a path under library/) is byte
# for byte the same in both.
set -euo pipefail
source_dir=$1 preset=$2 targets=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
for build in first second-build; do
    cmake -S "$source_dir" --preset "$preset" -B "$work/$build" -DQUILL_TESTS=OFF >/dev/null
    # shellcheck disable=SC2046 # one argument per target
    cmake --build "$work/$build" --target $(tr , ' ' <<<"$targets") -j 2 >/dev/null
done
failures=0
for name in "$@"; do
    if cmp "$work/first/library/$name" "$work/second-build/library/$name"; then
        echo "ok: two clean builds of $name are identical ($(wc -c <"$work/first/library/$name") bytes)"
    else
        echo "FAILED: two clean builds of $name differ" >&2
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
