#!/usr/bin/env bash
# release.sh: builds the release from the sources into dist/:
#   quill-VERSION-win32.zip, quill-VERSION-win64.zip   quillsum.exe, quillcore.dll,
#       include/ (both headers), lib/ (quillcore.def, quillcore.lib,
#       libquillcore.dll.a), README.md, LICENSE, under one quill-VERSION-TARGET/ folder
#   quill_*.deb, libquillcore1_*.deb, libquillcore-dev_*.deb   for this machine's
#       architecture, installed under /usr
#   SHA512SUMS   of everything above
# VERSION is project(VERSION) in CMakeLists.txt. Each target is built from
# clean in build/release-TARGET with the tests off and installed with its
# binaries stripped; dist/ holds those installed bytes. A Windows target
# whose preset does not exist is left out, with a message.
# SOURCE_DATE_EPOCH (default: the last commit's time) dates every file.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export TZ=UTC
umask 022

dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist" "$root/build"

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

project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/release-$1/CMakeCache.txt"; }

# Every file's time set to SOURCE_DATE_EPOCH, so that archives of the same
# bytes are the same bytes.
set_times() { find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +; }

windows_zip() { # windows_zip <preset>
    local preset=$1 tree=$root/build/release-$1
    if ! cmake --list-presets | grep -q "\"$preset\""; then
        echo "release: there is no $preset preset: no $preset zip"
        return
    fi
    configure_and_build "$preset" "$preset"
    local version name stage=$tree/stage
    version=$(project_version "$preset")
    name=quill-$version-$preset
    cmake --install "$tree" --prefix "$stage" --strip >/dev/null
    local top=$tree/zip/$name
    mkdir -p "$top/include" "$top/lib"
    cp "$stage/bin/quillsum.exe" "$stage/bin/quillcore.dll" README.md LICENSE "$top/"
    cp "$stage/include/quillcore.h" "$stage/include/quillcore_export.h" "$top/include/"
    cp "$stage/lib/quillcore.def" "$stage/lib/quillcore.lib" "$stage/lib/libquillcore.dll.a" "$top/lib/"
    find "$top" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
    set_times "$top"
    # -X: no owner or extended times; entries in a fixed order.
    (cd "$tree/zip" && find "$name" | LC_ALL=C sort | zip -X -q "$dist/$name.zip" -@)
}

# Debian packages from the native tree, installed under /usr: the runtime
# component splits into the tool (quill) and the library (libquillcore1);
# the development component is libquillcore-dev.
debian_packages() {
    local tree=$root/build/release-native
    configure_and_build native native -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    local version arch multiarch
    version=$(project_version native)-1
    arch=$(dpkg --print-architecture)
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    DESTDIR=$tree/runtime cmake --install "$tree" --component runtime --strip >/dev/null
    DESTDIR=$tree/development cmake --install "$tree" --component development --strip >/dev/null
    [ -f "$tree/runtime/usr/lib/$multiarch/libquillcore.so.1" ] || {
        echo "release: the library is not in /usr/lib/$multiarch" >&2
        exit 1
    }

    local debs=$tree/debs
    mkdir -p "$debs/quill/usr" "$debs/libquillcore1/usr" "$debs/libquillcore-dev"
    cp -a "$tree/runtime/usr/bin" "$debs/quill/usr/"
    cp -a "$tree/runtime/usr/lib" "$debs/libquillcore1/usr/"
    cp -a "$tree/development/usr" "$debs/libquillcore-dev/"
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
# (which wants a debian/control to sit in).
shared_object_depends() {
    local files work
    mapfile -t files < <(find "$1" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
    [ ${#files[@]} -gt 0 ] || return 0
    work=$(mktemp -d)
    mkdir "$work/debian"
    printf 'Source: quill\n\nPackage: quill\nArchitecture: any\n' >"$work/debian/control"
    (cd "$work" && dpkg-shlibdeps -O "${files[@]}" 2>/dev/null) | sed -n 's/^shlibs:Depends=//p'
    rm -rf "$work"
}

windows_zip win32
windows_zip win64
debian_packages
(cd "$dist" && sha512sum -- * >SHA512SUMS)
set_times "$dist"

echo "release: dist/"
(cd "$dist" && find . -type f -printf '%P\t%s bytes\n' | LC_ALL=C sort)
