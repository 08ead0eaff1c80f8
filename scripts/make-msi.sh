#!/usr/bin/env bash
# make-msi.sh <win32|win64> <version> <folder> <output.msi>: the per-user
# Windows installer packaging/quill.wxs describes, made with wixl from the
# folder's files that scripts/release-contents.sh lists for it (a release
# zip's folder, docs/ included) and the program's icon, drawn by
# packaging/make_icon.py.
# scripts/release.sh makes the release's installers with it; the install
# tests make a package of a lower version with it.
# make-msi.sh --package-code <package.msi>: the package code the package
# must carry, derived from its bytes as below (for the install test).
#
# The same inputs give the same bytes. wixl writes the time it runs and a
# random package code into the summary information: it runs here with the
# clock frozen at SOURCE_DATE_EPOCH (default: the last commit's time), and
# msibuild then writes the package code. Windows Installer takes two
# packages with one package code for the same bytes, so the code is derived
# from the bytes themselves: the package is made with a placeholder code,
# and its code is a name-based UUID of that file; written in place of the
# placeholder, it changes nothing else. Whatever changes the package (its
# files, its source, the time, another wixl or msibuild) changes its code.
# The product code is derived from the target and the version: one per
# version, as a major upgrade wants.
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# name_uuid: a name-based UUID of standard input, from its SHA-256 (RFC 9562
# version 8, the layout for hashes other than MD5 and SHA-1).
name_uuid() {
    local hash variant
    hash=$(sha256sum | tr a-f A-F)
    variant=$(printf '%X' $(((0x${hash:16:1} & 3) | 8)))
    echo "${hash:0:8}-${hash:8:4}-8${hash:13:3}-$variant${hash:17:3}-${hash:20:12}"
}

# The package code a package is made with before its own is known.
placeholder_code='{00000000-0000-0000-0000-000000000000}'

# Every temporary file lives in this folder, removed on every way out.
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-msi.XXXXXX")
trap 'rm -rf "$work"' EXIT

# set_package_code <package.msi> <code>: msibuild -s sets the subject,
# author, template and package code at once: the first three are given back
# as the package has them. It writes no time (the times stay wixl's).
set_package_code() {
    local summary
    summary=$(msiinfo suminfo "$1")
    summary_field() { sed -n "s/^$1: //p" <<<"$summary"; }
    msibuild "$1" -s "$(summary_field Subject)" "$(summary_field Author)" "$(summary_field Template)" "$2"
}

# derived_package_code <package.msi>: the code the package's bytes give,
# with the placeholder in place of whatever code it carries.
derived_package_code() {
    cp "$1" "$work/placeholder.msi"
    set_package_code "$work/placeholder.msi" "$placeholder_code"
    { printf 'quill package code\n' && cat "$work/placeholder.msi"; } | name_uuid
    rm "$work/placeholder.msi"
}

if [ "${1:-}" = --package-code ]; then
    [ $# -eq 2 ] || {
        echo "usage: make-msi.sh --package-code PACKAGE.msi" >&2
        exit 2
    }
    package_code=$(derived_package_code "$2")
    echo "{$package_code}"
    exit
fi

[ $# -eq 4 ] || {
    echo "usage: make-msi.sh win32|win64 VERSION FOLDER OUTPUT.msi" >&2
    echo "       make-msi.sh --package-code PACKAGE.msi" >&2
    exit 2
}
target=$1 version=$2 folder=$3 output=$4
# shellcheck source=scripts/release-contents.sh
source "$root/scripts/release-contents.sh"
source_file=$root/packaging/quill.wxs
case $target in
win32) arch=x86 ;;
win64) arch=x64 ;;
*)
    echo "make-msi.sh: unknown target '$target' (win32 or win64)" >&2
    exit 2
    ;;
esac
# Windows Installer reads a product version as at most three numbers below
# 256, 256 and 65536.
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || {
    echo "make-msi.sh: '$version' is not MAJOR.MINOR.PATCH" >&2
    exit 2
}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export TZ=UTC

product_code=$(printf 'quill product code\n%s\n%s' "$target" "$version" | name_uuid)

# The package is made in the work folder and moved into place last, so that
# a failure leaves no half-made package. The cabinet keeps each file's time:
# the files are copies dated SOURCE_DATE_EPOCH, whatever the times of the
# originals (a zip's hold only even seconds).
mkdir "$work/files"
(cd "$folder" && cp --parents "${quill_msi_files[@]}" "$work/files/")
find "$work/files" -type f -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
python3 "$root/packaging/make_icon.py" "$work/files/quill.ico"

# The documents' File elements, for the source to include (wixl has no
# loop): one per file of docs/, in the list's order. Their names go into
# XML and the File table as they are, so only plain ones are taken.
{
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<Include xmlns="http://schemas.microsoft.com/wix/2006/wi">'
    number=0
    for file in "${quill_docs[@]}"; do
        [[ ${file#docs/} =~ ^[A-Za-z0-9_][A-Za-z0-9_.-]*$ ]] || {
            echo "make-msi.sh: '$file': a document's name is letters, digits, '.', '_' and '-'" >&2
            exit 1
        }
        number=$((number + 1))
        echo "  <File Id=\"document$number\" Name=\"${file#docs/}\" Source=\"$file\"/>"
    done
    echo '</Include>'
} >"$work/files/documents.wxi"

# wixl finds the files the source names, and the documents' include, in the
# folder it runs in.
(cd "$work/files" && faketime -f "$(date -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')" \
    wixl -a "$arch" -D Target="$target" -D Version="$version" -D ProductCode="$product_code" \
    -I . -o "$work/package.msi" "$source_file")
package_code=$(derived_package_code "$work/package.msi")
set_package_code "$work/package.msi" "{$package_code}"
mv "$work/package.msi" "$output"
