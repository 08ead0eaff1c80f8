#!/usr/bin/env bash
# release.sh: builds the release from the sources into dist/:
#   quill-VERSION-win32.zip, quill-VERSION-win64.zip   one folder
#       quill-VERSION-TARGET/ holding the files scripts/release-contents.sh
#       lists: quill.exe, quillsum.exe, quillcore.dll, include/ (both
#       headers), lib/ (quillcore.def, quillcore.lib, libquillcore.dll.a),
#       README.md, LICENSE, docs/ (the Markdown files the README links to)
#   quill-VERSION-win32.msi, quill-VERSION-win64.msi   per-user installers
#       of the zip's quill.exe, quillsum.exe, README.md, LICENSE and docs/,
#       with Explorer entries on files and folders, Send To and Start menu
#       shortcuts and the .quill lists' association (packaging/quill.wxs,
#       made by scripts/make-msi.sh)
#   quill_*.deb, libquillcore1_*.deb, libquillcore-dev_*.deb   for this
#       machine's architecture, installed under /usr: the install components
#       tool, library and development, one package each
#   SHA512SUMS   of everything above
# VERSION is the file VERSION. Each target is built from clean in
# build/release-TARGET with the tests off and installed with its binaries
# stripped; dist/ holds those installed bytes. A Windows target whose preset
# does not exist is left out, with a message.
# SOURCE_DATE_EPOCH (default: the last commit's time) dates every file.
#
# Signing, only when the maintainer has keys (without them nothing else
# changes):
#   QUILL_SIGN_PKCS12 and QUILL_SIGN_PASSWORD_FILE   a code-signing key and
#       certificate (.p12/.pfx) and a file holding its password, which
#       osslsigncode reads itself (it is never on a command line): each zip's
#       quill.exe, quillsum.exe and quillcore.dll get an Authenticode signature
#       (SHA-256); each installer is made again from its signed zip's files
#       and signed itself. Each signature is time-stamped by the RFC 3161
#       server QUILL_SIGN_TIMESTAMP_URL; without one, signing stops unless
#       QUILL_SIGN_WITHOUT_TIMESTAMP=1 says to sign without a time stamp
#       (such a signature stops being valid when the certificate expires);
#   QUILL_GPG_KEY   a secret key in $GNUPGHOME: SHA512SUMS.asc, a detached,
#       ASCII-armoured signature of SHA512SUMS.
#
#   release.sh --sign DIR   signs the unsigned release in DIR in place with
#                           those keys, as the release itself would, without
#                           building anything.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
# shellcheck source=scripts/release-contents.sh
source "$root/scripts/release-contents.sh"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export TZ=UTC
umask 022

# Every temporary folder lives in this one, removed on every way out.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quill-release.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

die() {
    echo "release: $*" >&2
    exit 1
}

# Whether any signing key is given, and whether what is given can be used:
# checked before any work.
signing_wanted() { [ -n "${QUILL_SIGN_PKCS12:-}${QUILL_SIGN_PASSWORD_FILE:-}${QUILL_GPG_KEY:-}" ]; }
check_signing_settings() {
    if [ -n "${QUILL_SIGN_PKCS12:-}${QUILL_SIGN_PASSWORD_FILE:-}" ]; then
        local setting
        for setting in QUILL_SIGN_PKCS12 QUILL_SIGN_PASSWORD_FILE; do
            if [ ! -f "${!setting:-}" ] || [ ! -r "${!setting}" ]; then
                die "$setting: '${!setting:-}' is not a readable file (signing needs both settings)"
            fi
        done
        # A signature without a time stamp stops being valid when the
        # certificate expires: made only when asked for.
        local without=${QUILL_SIGN_WITHOUT_TIMESTAMP:-}
        if [ -n "$without" ] && [ "$without" != 1 ]; then
            die "QUILL_SIGN_WITHOUT_TIMESTAMP: '$without' is not 1"
        elif [ -n "$without" ] && [ -n "${QUILL_SIGN_TIMESTAMP_URL:-}" ]; then
            die "QUILL_SIGN_TIMESTAMP_URL and QUILL_SIGN_WITHOUT_TIMESTAMP=1 are both set: give one of them"
        elif [ -z "$without${QUILL_SIGN_TIMESTAMP_URL:-}" ]; then
            die "signing needs a time stamp: set QUILL_SIGN_TIMESTAMP_URL to an RFC 3161 time-stamp" \
                "server, or QUILL_SIGN_WITHOUT_TIMESTAMP=1 to sign without one (its signatures stop" \
                "being valid when the certificate expires)"
        fi
    elif [ -n "${QUILL_SIGN_TIMESTAMP_URL:-}${QUILL_SIGN_WITHOUT_TIMESTAMP:-}" ]; then
        die "QUILL_SIGN_TIMESTAMP_URL or QUILL_SIGN_WITHOUT_TIMESTAMP is set, but there is no QUILL_SIGN_PKCS12 to sign with"
    fi
    if [ -n "${QUILL_GPG_KEY:-}" ]; then
        gpg --batch --list-secret-keys -- "$QUILL_GPG_KEY" >/dev/null
    fi
}

maintainer="The quill developers <quill-developers@users.noreply.invalid>"

# configure_and_build <target> <preset> <cmake option>...: a fresh release
# tree build/release-<target>; prints nothing but errors.
configure_and_build() {
    local target=$1 preset=$2 tree=$root/build/release-$1
    shift 2
    rm -rf "$tree"
    cmake --preset "$preset" -B "$tree" -DQUILL_TESTS=OFF "$@" >"$root/build/release-$target.log"
    cmake --build "$tree" -j 2 >>"$root/build/release-$target.log"
}

# Every file's time set to SOURCE_DATE_EPOCH, so that archives of the same
# bytes are the same bytes.
set_times() { find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +; }

# write_zip <parent> <name> <zip>: the folder <parent>/<name> as <zip>, with
# fixed modes and times, entries in a fixed order and no owner or extended
# times (-X), so that the same files give the same bytes.
write_zip() {
    local zip=$3
    find "$1/$2" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
    set_times "$1/$2"
    (cd "$1" && find "$2" | LC_ALL=C sort | zip -X -q "$zip" -@)
}

# Where a zip's file comes from: the programs and the library from the
# install tree's bin/, the headers and libraries from the same path in the
# install tree, the documents (README.md, LICENSE, docs/) from the sources.
zip_file_origin() { # zip_file_origin <install tree> <path in the zip>
    case $2 in
    *.exe | *.dll) echo "$1/bin/$2" ;;
    include/* | lib/*) echo "$1/$2" ;;
    *) echo "$root/$2" ;;
    esac
}

windows_zip() { # windows_zip <preset>
    local preset=$1 tree=$root/build/release-$1
    if ! cmake --list-presets | grep -q "\"$preset\""; then
        echo "release: there is no $preset preset: no $preset zip"
        return
    fi
    configure_and_build "$preset" "$preset"
    local name=quill-$quill_version-$preset stage=$tree/stage
    cmake --install "$tree" --prefix "$stage" --strip >/dev/null
    local top=$tree/zip/$name file
    for file in "${quill_zip_files[@]}"; do
        mkdir -p "$(dirname "$top/$file")"
        cp "$(zip_file_origin "$stage" "$file")" "$top/$file"
    done
    write_zip "$tree/zip" "$name" "$dist/$name.zip"
    bash "$root/scripts/make-msi.sh" "$preset" "$quill_version" "$top" "$dist/$name.msi"
}

# Debian packages from the native tree, installed under /usr: each package
# is one install component.
debian_packages() {
    local tree=$root/build/release-native
    configure_and_build native native -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    local version=$quill_version-1 arch multiarch debs=$tree/debs
    arch=$(dpkg --print-architecture)
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    local component_package component
    for component_package in tool:quill library:libquillcore1 development:libquillcore-dev; do
        component=${component_package%%:*}
        DESTDIR=$debs/${component_package#*:} cmake --install "$tree" --component "$component" \
            --strip >/dev/null
    done
    [ -f "$debs/libquillcore1/usr/lib/$multiarch/libquillcore.so.1" ] ||
        die "the library is not in /usr/lib/$multiarch"
    # A shared library is not a program.
    find "$debs/libquillcore1" -type f -name 'libquillcore.so.*' -exec chmod 644 {} +

    make_deb quill utils "$version" "$arch" "" \
        "SHA-512 file fingerprints: the quillsum tool" \
        "quillsum prints a file's fingerprint: SHA-512 chained twelve times, as
128 lower-case hex characters."
    make_deb libquillcore1 libs "$version" "$arch" "same" \
        "SHA-512 file fingerprints and identifier pairs: shared library" \
        "libquillcore gives calling programs get_hash (a file's fingerprint, as
quillsum prints it) and get_id (an identifier pair derived from any bytes)."
    make_deb libquillcore-dev libdevel "$version" "$arch" "same" \
        "SHA-512 file fingerprints and identifier pairs: development files" \
        "Headers, the link name, a CMake package (find_package(quillcore)) and a
pkg-config file (quillcore) for building programs against libquillcore." \
        "libquillcore1 (= $version)"
}

# make_deb <package> <section> <version> <arch> <multi-arch> <synopsis>
#          <description> [<extra depends>]
make_deb() {
    local package=$1 section=$2 version=$3 arch=$4 multi_arch=$5 synopsis=$6 description=$7
    local extra=${8:-} root_dir=$root/build/release-native/debs/$1
    local doc=$root_dir/usr/share/doc/$package
    mkdir -p "$doc" "$root_dir/DEBIAN"
    cp LICENSE "$doc/copyright"
    # Manual pages are kept compressed, as Debian keeps them.
    if [ -d "$root_dir/usr/share/man" ]; then
        find "$root_dir/usr/share/man" -type f -exec gzip -9n {} +
    fi
    printf '%s (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
        "$package" "$version" "${version%-*}" "$maintainer" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")" |
        gzip -9n >"$doc/changelog.Debian.gz"

    local depends
    depends=$(shared_object_depends "$root_dir")
    [ -z "$extra" ] || depends=${depends:+$depends, }$extra

    if [ "$package" = libquillcore1 ]; then
        printf 'libquillcore 1 libquillcore1 (>= %s)\n' "${version%-*}" >"$root_dir/DEBIAN/shlibs"
        printf 'activate-noawait ldconfig\n' >"$root_dir/DEBIAN/triggers"
    fi
    {
        echo "Package: $package"
        echo "Version: $version"
        echo "Architecture: $arch"
        [ -z "$multi_arch" ] || echo "Multi-Arch: $multi_arch"
        echo "Maintainer: $maintainer"
        echo "Installed-Size: $(du -sk --exclude=DEBIAN "$root_dir" | cut -f1)"
        [ -z "$depends" ] || echo "Depends: $depends"
        echo "Section: $section"
        echo "Priority: optional"
        echo "Description: $synopsis"
        echo " ${description//$'\n'/$'\n' }"
    } >"$root_dir/DEBIAN/control"
    (cd "$root_dir" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z |
        xargs -0 md5sum >DEBIAN/md5sums)
    find "$root_dir" -type d -exec chmod 755 {} +
    chmod 644 "$root_dir"/DEBIAN/*
    set_times "$root_dir"
    dpkg-deb --root-owner-group -b "$root_dir" "$dist/${package}_${version}_${arch}.deb" >/dev/null
}

# The Depends entry for the ELF files in a package tree, from dpkg-shlibdeps
# (which wants a debian/control to sit in); its errors stop the release.
shared_object_depends() {
    local files work=$scratch/shlibdeps
    mapfile -t files < <(find "$1" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
    [ ${#files[@]} -gt 0 ] || return 0
    rm -rf "$work"
    mkdir -p "$work/debian"
    printf 'Source: quill\n\nPackage: quill\nArchitecture: any\n' >"$work/debian/control"
    (cd "$work" && dpkg-shlibdeps -O "${files[@]}") | sed -n 's/^shlibs:Depends=//p'
}

# authenticode_sign <file>: the file with an Authenticode signature.
authenticode_sign() {
    local options=(-pkcs12 "$QUILL_SIGN_PKCS12" -readpass "$QUILL_SIGN_PASSWORD_FILE" -h sha256 -n quill)
    [ -z "${QUILL_SIGN_TIMESTAMP_URL:-}" ] || options+=(-ts "$QUILL_SIGN_TIMESTAMP_URL")
    # osslsigncode 2.5 (Debian 12) writes its errors to standard output, later
    # versions to standard error; on success it only says "Succeeded".
    if ! osslsigncode sign "${options[@]}" -in "$1" -out "$1.signed" >"$scratch/osslsigncode.log"; then
        cat "$scratch/osslsigncode.log" >&2
        die "osslsigncode could not sign ${1##*/}"
    fi
    mv "$1.signed" "$1"
}

# sign_zip <zip>: the zip made again with its programs and library signed,
# and its installer made again from those files and signed.
sign_zip() {
    local zip=$1 name unpacked=$scratch/signing file
    name=$(basename "$zip" .zip)
    rm -rf "$unpacked"
    mkdir "$unpacked"
    unzip -q "$zip" -d "$unpacked"
    for file in "${quill_zip_files[@]}"; do
        if quill_zip_file_is_signed "$file"; then authenticode_sign "$unpacked/$name/$file"; fi
    done
    rm "$zip"
    write_zip "$unpacked" "$name" "$zip"
    local msi=${zip%.zip}.msi
    [ -f "$msi" ] || die "${msi##*/} is missing: the installer goes with its zip"
    bash "$root/scripts/make-msi.sh" "${name##*-}" "$quill_version" "$unpacked/$name" "$msi"
    authenticode_sign "$msi"
}

# Signs what there are keys for, then writes SHA512SUMS (and signs it).
sign_and_sum() {
    if [ -n "${QUILL_SIGN_PKCS12:-}" ]; then
        local zips=("$dist"/quill-"$quill_version"-*.zip)
        [ -f "${zips[0]}" ] || die "no quill-$quill_version zip in $dist to sign"
        local zip
        for zip in "${zips[@]}"; do sign_zip "$zip"; done
    fi
    (
        cd "$dist"
        rm -f SHA512SUMS SHA512SUMS.asc
        sha512sum -- * >SHA512SUMS
    )
    if [ -n "${QUILL_GPG_KEY:-}" ]; then
        gpg --batch --yes --local-user "$QUILL_GPG_KEY" --armor --detach-sign \
            --output "$dist/SHA512SUMS.asc" "$dist/SHA512SUMS"
    fi
    set_times "$dist"
}

list_dist() {
    echo "release: $dist"
    (cd "$dist" && find . -type f -printf '%P\t%s bytes\n' | LC_ALL=C sort)
}

if [ "${1:-}" = --sign ]; then
    [ $# -eq 2 ] || die "usage: release.sh [--sign DIR]"
    signing_wanted || die "--sign: no keys (QUILL_SIGN_PKCS12 with QUILL_SIGN_PASSWORD_FILE, or QUILL_GPG_KEY)"
    check_signing_settings
    dist=$(cd "$2" && pwd)
    # Only an unsigned release, as the release made it.
    [ ! -e "$dist/SHA512SUMS.asc" ] || die "$dist has a SHA512SUMS.asc: it is signed already"
    (cd "$dist" && sha512sum --quiet -c SHA512SUMS) || die "$dist does not match its SHA512SUMS"
    sign_and_sum
    list_dist
    exit
fi
[ $# -eq 0 ] || die "usage: release.sh [--sign DIR]"

check_signing_settings
dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist" "$root/build"
windows_zip win32
windows_zip win64
debian_packages
sign_and_sum
list_dist
