#!/usr/bin/env bash
# library_reproducible.sh <source dir> <preset> <library file name>
# Builds the library twice from clean, in two differently named folders, and
# checks the two files are byte for byte the same.
set -euo pipefail
source_dir=$1 preset=$2 name=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
for build in first second-build; do
    cmake -S "$source_dir" --preset "$preset" -B "$work/$build" -DQUILL_TESTS=OFF >/dev/null
    cmake --build "$work/$build" --target quillcore -j 2 >/dev/null
done
if cmp "$work/first/library/$name" "$work/second-build/library/$name"; then
    echo "ok: two clean builds of $name are identical ($(wc -c <"$work/first/library/$name") bytes)"
else
    echo "FAILED: two clean builds of $name differ" >&2
    exit 1
fi
