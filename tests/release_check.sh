#!/usr/bin/env bash
# release_check.sh [dist dir]: checks what scripts/release.sh put in dist/,
# on the shipped bytes themselves (stripped, as released):
# - each Windows zip (win32 always, win64 when that preset exists) holds
#   exactly the listed files; its quillsum.exe prints the table's
#   fingerprints under Wine; a Microsoft-ABI caller linked against its
#   quillcore.lib and mingw-w64 callers linked against each of its import
#   libraries print the right fingerprint and ids with its quillcore.dll;
# - the three Debian packages: lintian finds no errors, each holds its own
#   files, and unpacked (dpkg-deb -x) the tool prints the fingerprints, the
#   library has its SONAME, and a find_package project and a pkg-config build
#   against the tree print the right fingerprint;
# - SHA512SUMS names every other file in dist/ and matches it.
# The Wine servers should be up (scripts/wine-server.sh start win32|win64).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
dist=$(cd "${1:-dist}" && pwd)
version=$(sed -n 's/^project(quill VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-release-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
expect() { # expect <what> <expected> <actual>
    if [ "$2" = "$3" ]; then ok "$1"; else fail "$1"$'\n'"  expected: $2"$'\n'"  actual:   $3"; fi
}

# The table's cases small enough for a command line: "name<TAB>hex<TAB>
# fingerprint<TAB>first id<TAB>second id", ids spelt with the documented
# alphabet (nibble 0-f -> 4F0A92C7E15B3D86) and hyphens at 8, 13, 18, 23.
id_text() { tr 0-9a-f 4F0A92C7E15B3D86 <<<"$1" | sed -E 's/^(.{8})(.{4})(.{4})(.{4})/\1-\2-\3-\4-/'; }
cases=$work/cases.tsv
while IFS=$'\t' read -r name length hex pattern fingerprint d11 _; do
    if [ "$pattern" != hex ] || [ "$length" -gt 1000 ]; then continue; fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$hex" "$fingerprint" \
        "$(id_text "${d11:0:32}")" "$(id_text "${d11:32:32}")"
done < <(tail -n +2 tests/vectors/chain12.tsv) >"$cases"
[ "$(wc -l <"$cases")" -ge 3 ] || { echo "release_check: too few table cases" >&2; exit 1; }

# write_case_files <folder>: one file per case, named after it.
write_case_files() {
    local name hex
    while IFS=$'\t' read -r name hex _; do
        # The format is the bytes as \xHH escapes.
        # shellcheck disable=SC2059,SC2001
        printf "$(sed 's/../\\x&/g' <<<"$hex")" >"$1/$name"
    done <"$cases"
}

check_zip() { # check_zip <win32|win64>
    local target=$1 name=quill-$version-$1 arch
    [ "$target" = win32 ] && arch=x86 || arch=x64
    local zip=$dist/$name.zip
    [ -f "$zip" ] || { fail "$name.zip is missing"; return; }
    expect "$name.zip: file list" \
        "$(printf "$name/%s\n" LICENSE README.md include/quillcore.h include/quillcore_export.h \
            lib/libquillcore.dll.a lib/quillcore.def lib/quillcore.lib quillcore.dll quillsum.exe)" \
        "$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)"
    local top=$work/$target/$name
    unzip -q "$zip" -d "$work/$target"
    write_case_files "$top"
    local wine=("$root/cmake/wine-run.sh" "$target")
    local compiler=i686-w64-mingw32-gcc-posix
    [ "$target" = win32 ] || compiler=x86_64-w64-mingw32-gcc-posix

    # The callers, built from the zip's own headers and libraries.
    bash tests/library_support/build_msvc_caller.sh "$arch" "$top/include" "$top/lib/quillcore.lib" \
        "$top/msvc_caller.exe" || fail "$name: the MSVC-ABI caller does not link"
    "$compiler" -I"$top/include" tests/library_support/c_caller.c "$top/lib/libquillcore.dll.a" \
        -o "$top/c_caller_gnu.exe" || fail "$name: mingw-w64 does not link with libquillcore.dll.a"
    "$compiler" -I"$top/include" tests/library_support/c_caller.c "$top/lib/quillcore.lib" \
        -o "$top/c_caller_ms.exe" || fail "$name: mingw-w64 does not link with quillcore.lib"

    local case_name hex fingerprint first second bad=0 output
    while IFS=$'\t' read -r case_name hex fingerprint first second; do
        # quillsum's status is always 1. setsid: no terminal, so no key wait.
        output=$(cd "$top" && setsid -w "${wine[@]}" quillsum.exe "$case_name" </dev/null | tr -d '\r') || true
        [ "$output" = "$fingerprint" ] || { fail "$name: quillsum.exe $case_name printed '$output'"; bad=1; }
        output=$(cd "$top" && "${wine[@]}" msvc_caller.exe "$case_name" "$hex") ||
            { fail "$name: msvc_caller.exe $case_name failed"; bad=1; }
        [ "$output" = "1 $fingerprint"$'\n'"$first $second" ] ||
            { fail "$name: msvc_caller.exe $case_name printed '$output'"; bad=1; }
    done <"$cases"
    [ $bad = 1 ] || ok "$name: quillsum.exe and the MSVC-ABI caller give the table's fingerprints and ids ($(wc -l <"$cases") cases)"
    local abc
    abc=$(awk -F'\t' '$1 == "abc" { print $3 }' "$cases")
    for caller in c_caller_gnu c_caller_ms; do
        output=$(cd "$top" && "${wine[@]}" "$caller.exe" "$caller.tmp" | head -n1 | tr -d '\r') || true
        expect "$name: mingw-w64 caller ($caller) prints the fingerprint of abc" "$abc" "$output"
    done
}

check_debs() {
    local arch deb_version=$version-1
    arch=$(dpkg --print-architecture)
    local debs=() package
    for package in quill libquillcore1 libquillcore-dev; do
        debs+=("$dist/${package}_${deb_version}_${arch}.deb")
        [ -f "${debs[-1]}" ] || { fail "${debs[-1]##*/} is missing"; return; }
    done
    if lintian --fail-on error "${debs[@]}" >"$work/lintian.log" 2>&1; then
        ok "lintian reports no errors ($(grep -c '^[EW]:' "$work/lintian.log" || true) warnings)"
        sed 's/^/  /' "$work/lintian.log"
    else
        cat "$work/lintian.log" >&2
        fail "lintian reports errors"
    fi

    local multiarch
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    # contents <deb>: its files and links, without the documentation.
    contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | grep -v '^./usr/share/doc/' | LC_ALL=C sort; }
    expect "quill: its files" "./usr/bin/quillsum" "$(contents "${debs[0]}")"
    expect "libquillcore1: its files" \
        "$(printf "./usr/lib/$multiarch/%s\n" libquillcore.so.1 "libquillcore.so.$version")" \
        "$(contents "${debs[1]}")"
    expect "libquillcore-dev: its files" \
        "$(printf '%s\n' ./usr/include/quillcore.h ./usr/include/quillcore_export.h \
            "./usr/lib/$multiarch/cmake/quillcore/quillcoreConfig.cmake" \
            "./usr/lib/$multiarch/cmake/quillcore/quillcoreConfigVersion.cmake" \
            "./usr/lib/$multiarch/libquillcore.so" "./usr/lib/$multiarch/pkgconfig/quillcore.pc" |
            LC_ALL=C sort)" \
        "$(contents "${debs[2]}")"

    local tree=$work/debs
    for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$tree"; done
    expect "libquillcore.so.1: SONAME" "libquillcore.so.1" \
        "$(objdump -p "$tree/usr/lib/$multiarch/libquillcore.so.$version" | awk '$1 == "SONAME" { print $2 }')"
    local case_name fingerprint output bad=0
    mkdir "$work/files"
    write_case_files "$work/files"
    while IFS=$'\t' read -r case_name _ fingerprint _; do
        output=$(setsid -w "$tree/usr/bin/quillsum" "$work/files/$case_name" </dev/null) || true
        [ "$output" = "$fingerprint" ] || { fail "quill: quillsum $case_name printed '$output'"; bad=1; }
    done <"$cases"
    [ $bad = 1 ] || ok "quill: quillsum gives the table's fingerprints ($(wc -l <"$cases") cases)"
    bash tests/install_consumer.sh "$root" "prefix:$tree/usr" cc || fail "the unpacked packages' consumers"
}

check_zip win32
if cmake --list-presets | grep -q '"win64"'; then check_zip win64; fi
check_debs

others=$(cd "$dist" && find . -type f ! -name SHA512SUMS -printf '%P\n' | LC_ALL=C sort)
expect "SHA512SUMS names every file in dist/" "$others" \
    "$(awk '{ print $2 }' "$dist/SHA512SUMS" | LC_ALL=C sort)"
if (cd "$dist" && sha512sum --quiet -c SHA512SUMS); then ok "SHA512SUMS matches"; else fail "SHA512SUMS"; fi
exit $((failures > 0))
