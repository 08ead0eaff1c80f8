#!/usr/bin/env bash
# make-msi.sh <win32|win64> <version> <folder> <output.msi>: the per-user
# Windows installer packaging/quill.wxs describes, made with wixl from the
# folder's files that scripts/release-contents.sh lists for it (a release
# zip's folder).
# scripts/release.sh makes the release's installers with it; the install
# tests make a package of a lower version with it.
#
# The same inputs give the same bytes. wixl writes the time it runs and a
# random package code into the summary information: it runs here with the
# clock frozen at SOURCE_DATE_EPOCH (default: the last commit's time), and
# msibuild then writes a package code derived from the version, the target
# and the bytes that go into the package. The product code is derived from
# the target and the version: one per version, as a major upgrade wants.
set -euo pipefail
shopt -s inherit_errexit
[ $# -eq 4 ] || {
    echo "usage: make-msi.sh win32|win64 VERSION FOLDER OUTPUT.msi" >&2
    exit 2
}
target=$1 version=$2 folder=$3 output=$4
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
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

# name_uuid <text>: a name-based UUID of the text, from its SHA-256 (RFC 9562
# version 8, the layout for hashes other than MD5 and SHA-1).
name_uuid() {
    local hash variant
    hash=$(printf '%s' "$1" | sha256sum | tr a-f A-F)
    variant=$(printf '%X' $(((0x${hash:16:1} & 3) | 8)))
    echo "${hash:0:8}-${hash:8:4}-8${hash:13:3}-$variant${hash:17:3}-${hash:20:12}"
}

product_code=$(name_uuid "quill product code"$'\n'"$target"$'\n'"$version")
# What goes into the package: its source and every file it installs.
contents=$(cd "$folder" && sha512sum "${quill_msi_files[@]}" && sha512sum <"$source_file")
package_code=$(name_uuid "quill package code"$'\n'"$target"$'\n'"$version"$'\n'"$contents")

# The package is made in a folder of its own and moved into place last, so
# that a failure leaves no half-made package. The cabinet keeps each file's
# time: the files are copies dated SOURCE_DATE_EPOCH, whatever the times of
# the originals (a zip's hold only even seconds).
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-msi.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
cp "${quill_msi_files[@]/#/$folder/}" "$work/files/"
touch -d "@$SOURCE_DATE_EPOCH" "$work/files"/*
frozen_clock=(faketime -f "$(date -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')")
# wixl finds the files the source names in the folder it runs in.
(cd "$work/files" && "${frozen_clock[@]}" wixl -a "$arch" -D Target="$target" -D Version="$version" \
    -D ProductCode="$product_code" -o "$work/package.msi" "$source_file")
# msibuild -s sets the subject, author, template and package code at once:
# the first three are given back as wixl wrote them.
summary=$(msiinfo suminfo "$work/package.msi")
summary_field() { sed -n "s/^$1: //p" <<<"$summary"; }
"${frozen_clock[@]}" msibuild "$work/package.msi" -s "$(summary_field Subject)" "$(summary_field Author)" \
    "$(summary_field Template)" "{$package_code}"
mv "$work/package.msi" "$output"
