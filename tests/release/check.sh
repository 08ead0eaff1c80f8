#!/usr/bin/env bash
# check.sh [dist dir [unsigned dist dir]]: checks what
# scripts/release.sh put in dist/, on the shipped bytes themselves (stripped,
# and signed when the release was):
# - each Windows zip (win32 always, win64 when that preset exists) holds
#   exactly the files scripts/release-contents.sh lists; its quillsum.exe
#   prints the table's fingerprints under Wine; a Microsoft-ABI caller
#   linked against its quillcore.lib and mingw-w64 callers linked against
#   each of its import libraries print the right fingerprint (get_hash and
#   get_hash_w) and ids with its quillcore.dll; quillsum.exe and get_hash_w
#   reach every file of the names table (tests/vectors/file_names.tsv);
#   its quill.exe is a window program (no console); every link of its
#   README.md and docs/ leads to a file in the zip; beside it is its
#   installer, quill-VERSION-TARGET.msi (what that installs, and the window
#   program at work, are tests/release/msi_install_test.sh's to check);
# - the three Debian packages: lintian finds no errors, each holds its own
#   files (the tool's manual page among them), and unpacked (dpkg-deb -x) the
#   tool prints the fingerprints, the library has its SONAME, and a
#   find_package project and a pkg-config build against the tree print the
#   right fingerprint;
# - SHA512SUMS names every other file in dist/ and matches it;
# - signatures, expected exactly when the check is told whom to expect them
#   from: with QUILL_SIGN_CA (the certificate authority that issued the
#   code-signing certificate) every quill.exe, quillsum.exe and
#   quillcore.dll, each installer and the programs inside it carry an
#   Authenticode signature
#   that verifies against it (its time stamp against QUILL_SIGN_TSA_CA,
#   default the system's authorities, when QUILL_SIGN_TIMESTAMP_URL is set),
#   and a copy with one byte altered does not; with QUILL_GPG_KEY, SHA512SUMS.asc is that key's valid signature in
#   $GNUPGHOME and does not verify an altered SHA512SUMS. Without them, nothing
#   is signed;
# - given the same release made without keys: with its Authenticode
#   signatures removed each program and library is that release's file,
#   apart from what signing sets (the PE header's CheckSum and up to 7 zero
#   bytes that pad the file before the signature), and every other file of
#   the zips, and every package, is the same; each installer holds its
#   signed zip's programs and the unsigned installer's other files.
# The Wine servers should be up (scripts/wine-server.sh start win32|win64).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
# shellcheck source=scripts/release-contents.sh
source "$root/scripts/release-contents.sh"
version=$quill_version
dist=$(cd "${1:-dist}" && pwd)
unsigned=
[ -z "${2:-}" ] || unsigned=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-release-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"
# shellcheck source=tests/support/vectors.sh
source "$root/tests/support/vectors.sh"
# shellcheck source=tests/support/links.sh
source "$root/tests/support/links.sh"

# The table's cases small enough for a command line: "name hex fingerprint
# first-id second-id", ids spelt with the documented alphabet (nibble 0-f ->
# 4F0A92C7E15B3D86) and hyphens at 8, 13, 18, 23.
id_text() { tr 0-9a-f 4F0A92C7E15B3D86 <<<"$1" | sed -E 's/^(.{8})(.{4})(.{4})(.{4})/\1-\2-\3-\4-/'; }
cases=$work/cases.tsv
while IFS=$us read -r name length hex pattern fingerprint d11 _; do
    if [ "$pattern" != hex ] || [ "$length" -gt 1000 ]; then continue; fi
    printf "%s$us%s$us%s$us%s$us%s\n" "$name" "$hex" "$fingerprint" \
        "$(id_text "${d11:0:32}")" "$(id_text "${d11:32:32}")"
done < <(fields tests/vectors/chain12.tsv | tail -n +2) >"$cases"
[ "$(wc -l <"$cases")" -ge 3 ] || { echo "release_check: too few table cases" >&2; exit 1; }

names=$work/names.tsv
write_names_table "$names" || exit 1

check_zip() { # check_zip <win32|win64>
    local target=$1 name=quill-$version-$1 arch
    [ "$target" = win32 ] && arch=x86 || arch=x64
    local zip=$dist/$name.zip
    [ -f "$zip" ] || { fail "$name.zip is missing"; return; }
    expect "$name.zip: file list" \
        "$(printf "$name/%s\n" "${quill_zip_files[@]}" | LC_ALL=C sort)" \
        "$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)"
    local top=$work/$target/$name
    unzip -q "$zip" -d "$work/$target"
    write_case_files "$top" "$cases"
    local wine=("$root/scripts/wine-run.sh" "$target")
    local compiler=i686-w64-mingw32-gcc-posix
    [ "$target" = win32 ] || compiler=x86_64-w64-mingw32-gcc-posix

    # The callers, built from the zip's own headers and libraries.
    bash tests/library/callers/build_msvc_caller.sh "$arch" "$top/include" "$top/lib/quillcore.lib" \
        "$top/msvc_caller.exe" || fail "$name: the MSVC-ABI caller does not link"
    "$compiler" -I"$top/include" tests/library/callers/c_caller.c "$top/lib/libquillcore.dll.a" \
        -o "$top/c_caller_gnu.exe" || fail "$name: mingw-w64 does not link with libquillcore.dll.a"
    "$compiler" -I"$top/include" tests/library/callers/c_caller.c "$top/lib/quillcore.lib" \
        -o "$top/c_caller_ms.exe" || fail "$name: mingw-w64 does not link with quillcore.lib"

    local case_name hex fingerprint first second bad=0 output
    while IFS=$us read -r case_name hex fingerprint first second; do
        # quillsum's status is always 1. setsid: no terminal, so no key wait.
        output=$(cd "$top" && setsid -w "${wine[@]}" quillsum.exe "$case_name" </dev/null | tr -d '\r') || true
        [ "$output" = "$fingerprint" ] || { fail "$name: quillsum.exe $case_name printed '$output'"; bad=1; }
        output=$(cd "$top" && "${wine[@]}" msvc_caller.exe "$case_name" "$hex") ||
            { fail "$name: msvc_caller.exe $case_name failed"; bad=1; }
        [ "$output" = "1 $fingerprint"$'\n'"1 $fingerprint"$'\n'"$first $second" ] ||
            { fail "$name: msvc_caller.exe $case_name printed '$output'"; bad=1; }
    done <"$cases"
    [ $bad = 1 ] || ok "$name: quillsum.exe and the MSVC-ABI caller give the table's fingerprints and ids ($(wc -l <"$cases") cases)"

    # Names in any script, each with its own contents: the fullwidth one must
    # not reach the ASCII one beside it. The second line is get_hash_w's.
    mkdir "$top/names"
    write_case_files "$top/names" "$names"
    bad=0
    while IFS=$us read -r case_name hex fingerprint; do
        output=$(cd "$top/names" && setsid -w "${wine[@]}" ../quillsum.exe "$case_name" </dev/null | tr -d '\r') || true
        [ "$output" = "$fingerprint" ] || { fail "$name: quillsum.exe $case_name printed '$output'"; bad=1; }
        output=$(cd "$top/names" && "${wine[@]}" ../msvc_caller.exe "$case_name" "$hex" | sed -n 2p) || true
        [ "$output" = "1 $fingerprint" ] || { fail "$name: get_hash_w($case_name) gave '$output'"; bad=1; }
    done <"$names"
    [ $bad = 1 ] || ok "$name: quillsum.exe and get_hash_w reach every file of the names table ($(wc -l <"$names") names)"
    # The PE header's subsystem: 2 is a window program, 3 a console one.
    expect "$name: quill.exe is a window program, quillsum.exe a console one" "2 3" \
        "$(for program in quill quillsum; do
            objdump -p "$top/$program.exe" | awk '$1 == "Subsystem" { printf "%d ", $2 }'
        done | sed 's/ $//')"
    expect "$name: every link of README.md and docs/ leads to a file in the zip ($(cd "$top" &&
        cat README.md docs/*.md | grep -oE '\]\([^) ]+' | grep -vc '://'))" "" "$(broken_links "$top")"

    local abc
    abc=$(awk -F"$us" '$1 == "abc" { print $3 }' "$cases")
    for caller in c_caller_gnu c_caller_ms; do
        output=$(cd "$top" && "${wine[@]}" "$caller.exe" "$caller.tmp" "$abc" | head -n1 | tr -d '\r') || true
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
    expect "quill: its files" "$(printf '%s\n' ./usr/bin/quillsum ./usr/share/man/man1/quillsum.1.gz)" \
        "$(contents "${debs[0]}")"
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
    write_case_files "$work/files" "$cases"
    while IFS=$us read -r case_name _ fingerprint _; do
        output=$(setsid -w "$tree/usr/bin/quillsum" "$work/files/$case_name" </dev/null) || true
        [ "$output" = "$fingerprint" ] || { fail "quill: quillsum $case_name printed '$output'"; bad=1; }
    done <"$cases"
    [ $bad = 1 ] || ok "quill: quillsum gives the table's fingerprints ($(wc -l <"$cases") cases)"
    bash tests/library/install_consumer.sh "$root" "prefix:$tree/usr" cc || fail "the unpacked packages' consumers"
}

# altered_copy <file> <copy> [<offset>]: the file with a byte changed, by
# default its middle one (in a program or library, well inside what the
# signature covers).
altered_copy() {
    local byte offset=${3:-$(($(stat -c %s "$1") / 2))}
    cp "$1" "$2"
    byte=$(od -An -tu1 -j"$offset" -N1 "$2")
    printf '%b' "\\0$(printf %03o $(((byte + 1) % 256)))" | dd of="$2" bs=1 seek="$offset" conv=notrunc status=none
}

# check_signature <label> <file>: an Authenticode signature that verifies
# when QUILL_SIGN_CA is given (and fails with a byte altered at <offset>,
# default the middle), none without it.
check_signature() {
    local label=$1 file=$2 offset=${3:-}
    if [ -z "${QUILL_SIGN_CA:-}" ]; then
        # osslsigncode writes no file over an existing one.
        rm -f "$work/signature"
        if osslsigncode extract-signature -in "$file" -out "$work/signature" >/dev/null 2>&1; then
            fail "$label is signed, but there is no QUILL_SIGN_CA to check it against"
        else
            ok "$label is not signed"
        fi
        return
    fi
    local verify=(osslsigncode verify -CAfile "$QUILL_SIGN_CA")
    [ -z "${QUILL_SIGN_TSA_CA:-}" ] || verify+=(-TSA-CAfile "$QUILL_SIGN_TSA_CA")
    if "${verify[@]}" -in "$file" >"$work/verify.log" 2>&1; then
        ok "$label: its Authenticode signature verifies"
    else
        sed 's/^/  /' "$work/verify.log" >&2
        fail "$label: no Authenticode signature that verifies against $QUILL_SIGN_CA"
    fi
    if [ -n "${QUILL_SIGN_TIMESTAMP_URL:-}" ]; then
        # Both osslsigncode 2.5 and 2.9 print this line for a time stamp that verifies.
        if grep -q '^Timestamp Server Signature verification: ok' "$work/verify.log"; then
            ok "$label: its signature is time-stamped"
        else
            fail "$label: no time stamp that verifies"
        fi
    fi
    altered_copy "$file" "$work/altered" "$offset"
    if "${verify[@]}" -in "$work/altered" >/dev/null 2>&1; then
        fail "$label with one byte altered still verifies"
    else
        ok "$label with one byte altered fails to verify"
    fi
}

# msi_extract <msi> <folder>: the package's files, unpacked (msiextract
# writes them under their folders' names).
msi_extract() {
    rm -rf "$2"
    mkdir -p "$2"
    msiextract -C "$2" "$1" >/dev/null
    find "$2" -name quillsum.exe -printf '%h\n'
}

check_authenticode() { # check_authenticode <win32|win64>: the zip as check_zip unpacked it, and the installer
    local name=quill-$version-$1 file
    local top=$work/$1/$name
    [ -d "$top" ] || return 0
    for file in "${quill_zip_files[@]}"; do
        quill_zip_file_is_signed "$file" || continue
        check_signature "$name: $file" "$top/$file"
    done
    local msi=$dist/$name.msi packaged cabinet
    [ -f "$msi" ] || { fail "$name.msi is missing"; return; }
    # A byte of the embedded cabinet (its header, "MSCF", starts a stream):
    # the free space of the compound file is not signed, its streams are.
    cabinet=$(grep -a -b -o -m1 'MSCF' "$msi" | head -n1 | cut -d: -f1)
    check_signature "$name.msi" "$msi" "$((cabinet + 64))"
    packaged=$(msi_extract "$msi" "$work/msi-$1")
    for file in "${quill_msi_files[@]}"; do
        quill_zip_file_is_signed "$file" || continue
        check_signature "$name.msi: its $file" "$packaged/$file"
    done
}

check_sums() {
    local others
    others=$(cd "$dist" && find . -type f ! -name SHA512SUMS ! -name SHA512SUMS.asc -printf '%P\n' |
        LC_ALL=C sort)
    expect "SHA512SUMS names every file in dist/" "$others" \
        "$(awk '{ print $2 }' "$dist/SHA512SUMS" | LC_ALL=C sort)"
    if (cd "$dist" && sha512sum --quiet -c SHA512SUMS); then ok "SHA512SUMS matches"; else fail "SHA512SUMS"; fi

    if [ -z "${QUILL_GPG_KEY:-}" ]; then
        [ ! -e "$dist/SHA512SUMS.asc" ] ||
            fail "SHA512SUMS.asc is there, but there is no QUILL_GPG_KEY to check it against"
        return
    fi
    local key signer
    key=$(gpg --batch --with-colons --fingerprint -- "$QUILL_GPG_KEY" | awk -F: '$1 == "fpr" { print $10; exit }')
    # VALIDSIG's last field is the fingerprint of the signing key's primary key.
    signer=$(gpg --batch --status-fd 1 --verify "$dist/SHA512SUMS.asc" "$dist/SHA512SUMS" 2>"$work/gpg.log" |
        awk '$2 == "VALIDSIG" { print $NF }') || true
    if [ -n "$key" ] && [ "$signer" = "$key" ]; then
        ok "SHA512SUMS.asc: a valid signature by $QUILL_GPG_KEY"
    else
        sed 's/^/  /' "$work/gpg.log" >&2
        fail "SHA512SUMS.asc: no valid signature by $QUILL_GPG_KEY ($key); signed by '$signer'"
    fi
    altered_copy "$dist/SHA512SUMS" "$work/SHA512SUMS"
    if gpg --batch --verify "$dist/SHA512SUMS.asc" "$work/SHA512SUMS" 2>/dev/null; then
        fail "SHA512SUMS.asc still verifies SHA512SUMS with one byte altered"
    else
        ok "SHA512SUMS.asc does not verify SHA512SUMS with one byte altered"
    fi
}

# pe_checksum_offset <file>: where the PE header's CheckSum is: the PE
# header's offset (at 0x3c) + 4 (its signature) + 20 (the COFF header) + 64.
pe_checksum_offset() { echo $(($(od -An -tu4 -j60 -N4 "$1") + 88)); }

# same_apart_from_signing <stripped> <unsigned>: the same bytes but for the
# CheckSum and at most 7 zero bytes at the end.
same_apart_from_signing() {
    local stripped=$1 unsigned_file=$2 size_stripped size checksum
    size_stripped=$(stat -c %s "$stripped")
    size=$(stat -c %s "$unsigned_file")
    [ "$size_stripped" -ge "$size" ] && [ "$size_stripped" -le $((size + 7)) ] || return 1
    [ -z "$(tail -c +$((size + 1)) "$stripped" | tr -d '\0')" ] || return 1
    checksum=$(pe_checksum_offset "$unsigned_file")
    # cmp -l counts bytes from 1.
    [ -z "$({ cmp -l -n "$size" "$stripped" "$unsigned_file" || true; } |
        awk -v first=$((checksum + 1)) -v last=$((checksum + 4)) '$1 < first || $1 > last')" ]
}

check_same_as_unsigned() { # check_same_as_unsigned <win32|win64>
    local name=quill-$version-$1 file bad=0
    local top=$work/$1/$name reference=$work/unsigned-$1/$name
    [ -d "$top" ] || return 0
    unzip -q "$unsigned/$name.zip" -d "$work/unsigned-$1"
    for file in "${quill_zip_files[@]}"; do
        if quill_zip_file_is_signed "$file"; then
            osslsigncode remove-signature -in "$top/$file" -out "$work/stripped" >/dev/null
            if same_apart_from_signing "$work/stripped" "$reference/$file"; then
                ok "$name: $file without its signature is the unsigned release's, but for CheckSum and padding"
            else
                fail "$name: $file without its signature differs from the unsigned release's"
            fi
            rm "$work/stripped"
        else
            cmp -s "$top/$file" "$reference/$file" || { fail "$name: $file differs from the unsigned release's"; bad=1; }
        fi
    done
    [ $bad = 1 ] || ok "$name: its other files are the unsigned release's"

    # The installer holds the signed zip's programs and the unsigned
    # installer's other files.
    local packaged reference_packaged
    packaged=$(msi_extract "$dist/$name.msi" "$work/msi-$1")
    reference_packaged=$(msi_extract "$unsigned/$name.msi" "$work/unsigned-msi-$1")
    bad=0
    for file in "${quill_msi_files[@]}"; do
        if quill_zip_file_is_signed "$file"; then
            cmp -s "$packaged/$file" "$top/$file" || { fail "$name.msi: $file is not the signed zip's"; bad=1; }
        else
            cmp -s "$packaged/$file" "$reference_packaged/$file" ||
                { fail "$name.msi: $file is not the unsigned installer's"; bad=1; }
        fi
    done
    [ $bad = 1 ] || ok "$name.msi: holds the signed zip's programs and the unsigned installer's other files"
}

targets=(win32)
if cmake --list-presets | grep -q '"win64"'; then targets+=(win64); fi
for target in "${targets[@]}"; do
    check_zip "$target"
    check_authenticode "$target"
done
check_debs
check_sums
if [ -n "$unsigned" ]; then
    for target in "${targets[@]}"; do check_same_as_unsigned "$target"; done
    for deb in "$dist"/*.deb; do
        if cmp -s "$deb" "$unsigned/${deb##*/}"; then
            ok "${deb##*/} is the unsigned release's"
        else
            fail "${deb##*/} differs from the unsigned release's"
        fi
    done
fi
exit $((failures > 0))
