#!/usr/bin/env bash
# setup.sh --find-mirror over APT configurations of every layout a Debian 12
# machine may have: which URL it prints (as APT spells it), that it fails with
# a message naming what it read, or that APT's own error stops it.
# Usage: find_mirror_test.sh SETUP_SH
set -uo pipefail
setup=$1
fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/apt" && pwd)
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
mkdir "$empty/sources.list.d"

# A case fails once however many of its checks fail.
failures=0 failed_case=0
fail() { echo "FAIL: $*"; failed_case=1; }
end_case() { failures=$((failures + failed_case)); failed_case=0; }

# layout folder | expected URL, "none" or "apt-error"
cases=(
    "$fixtures/deb822-only|https://mirror.example.org/debian/"
    "$fixtures/one-line-only|https://ftp.example.de/debian/"
    "$fixtures/mixed|http://deb.example.org/debian/"
    "$fixtures/disabled-and-source-only|http://src.example.org/debian/"
    "$fixtures/third-party-only|none"
    "$empty|none"
    "$empty/no-such-folder|none"
    "$fixtures/rejected-by-apt|apt-error"
)

for c in "${cases[@]}"; do
    dir=${c%%|*} expected=${c#*|}
    out=$(QUILL_APT_ETC=$dir bash "$setup" --find-mirror 2>"$empty/stderr")
    status=$?
    err=$(cat "$empty/stderr")
    if [ "$expected" = none ] || [ "$expected" = apt-error ]; then
        [ "$status" -ne 0 ] || fail "$dir: status 0, expected a failure"
        [ -z "$out" ] || fail "$dir: printed '$out' on standard output"
        if [ "$expected" = none ]; then
            [[ $err == *"no Debian archive"*"read:"* ]] || fail "$dir: message was '$err'"
        else
            [[ $err == *"E: "* && $err != *"no Debian archive"* ]] || fail "$dir: message was '$err'"
        fi
    else
        [ "$status" -eq 0 ] || fail "$dir: status $status ($err)"
        [ "$out" = "$expected" ] || fail "$dir: printed '$out', expected '$expected'"
        [ -z "$err" ] || fail "$dir: wrote '$err' to standard error"
    fi
    end_case
done

# The message names the files it read, so a user can see where it looked.
err=$(QUILL_APT_ETC=$fixtures/third-party-only bash "$setup" --find-mirror 2>&1 >/dev/null)
[[ $err == *nodesource.sources*security.list* ]] || fail "message does not name the files read: '$err'"
end_case

echo "$(( ${#cases[@]} + 1 - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
