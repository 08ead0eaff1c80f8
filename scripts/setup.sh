#!/usr/bin/env bash
# Installs what building, testing and releasing every target needs on a
# Debian 12 machine, and makes 32-bit x86 programs runnable where the kernel
# cannot run them itself. Safe to run again: it prints one line for each change
# it makes to the machine and nothing when there is nothing to do.
#
#   setup.sh                 set the machine up
#   setup.sh --find-mirror   print the Debian archive's URL, as APT reads it
#                            from its sources (under $QUILL_APT_ETC in place of
#                            /etc/apt when set), and exit
set -euo pipefail

# What APT itself would fetch: one line per index target, "TYPE URI SUITE
# COMPONENT FILE:LINE" (the source entry that names it), in APT's order.
# --no-release-info lists every source, whether or not its lists have been
# downloaded: a fresh machine has none yet. QUILL_APT_ETC stands in for
# /etc/apt (APT's Dir::Etc).
apt_index_targets() {
    local options=(--no-release-info)
    [ -z "${QUILL_APT_ETC:-}" ] || options+=(-o "Dir::Etc=$QUILL_APT_ETC")
    # The $(...) are APT's own field names, not the shell's.
    # shellcheck disable=SC2016
    apt-get indextargets "${options[@]}" \
        --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT) $(SOURCESENTRY)'
}

# The URL of the Debian archive itself: a "deb" (else "deb-src") source for a
# release suite, not -security, with the "main" component.
find_mirror() {
    local targets mirror
    targets=$(apt_index_targets) || return
    mirror=$(awk '
        $2 !~ /^https?:\/\// || $4 != "main" { next }
        $3 !~ /^(bookworm|stable)(-updates|-backports|-proposed-updates)?\/?$/ { next }
        $1 == "deb" && deb == "" { deb = $2 }
        $1 == "deb-src" && src == "" { src = $2 }
        END { print (deb != "" ? deb : src) }' <<<"$targets")
    if [ -z "$mirror" ]; then
        local read_files
        read_files=$(cut -d' ' -f5- <<<"$targets" | sed 's/:[0-9]*$//' | awk '!seen[$0]++' | paste -sd' ' -)
        echo "setup: no Debian archive (a bookworm suite with component main) in the APT sources;" \
            "read: ${read_files:-nothing, APT lists no sources under ${QUILL_APT_ETC:-/etc/apt}}" >&2
        return 1
    fi
    echo "$mirror"
}

if [ "${1:-}" = --find-mirror ]; then
    find_mirror
    exit
fi

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
say() { echo "setup: $*"; }

packages=(cmake g++ make googletest libgtest-dev libbenchmark-dev libssl-dev
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
    binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    wine wine64 wine32:i386 g++-multilib libssl-dev:i386 libbenchmark-dev:i386
    clang llvm llvm-15 lld valgrind hyperfine linux-perf qemu-user-static
    python3 python3-pefile lintian dpkg-dev fakeroot file zip unzip pkg-config
    osslsigncode gnupg openssl man-db bochs bochsbios wixl msitools faketime
    clang-format shellcheck xvfb xauth x11-utils imagemagick)

# Whether a package (name or name:arch; a bare name means this machine's own
# architecture or "all") is installed. With both architectures of one name
# present, dpkg-query lists each on its own line.
native_arch=$(dpkg --print-architecture)
installed() {
    local name=${1%%:*} arch=${1#*:} line
    [ "$arch" != "$1" ] || arch=$native_arch
    while read -r line; do
        case $line in "install ok installed $arch" | "install ok installed all") return 0 ;; esac
    done < <(dpkg-query -W -f='${Status} ${Architecture}\n' "$name" 2>/dev/null)
    return 1
}

updated=0
apt_update() {
    [ "$updated" = 1 ] && return
    local log
    log=$(mktemp)
    as_root apt-get update -q >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; return 1; }
    rm -f "$log"
    updated=1
}

apt_install() {
    local log
    log=$(mktemp)
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@" \
        >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; return 1; }
    rm -f "$log"
}

if [[ $'\n'$(dpkg --print-foreign-architectures)$'\n' != *$'\n'i386$'\n'* ]]; then
    as_root dpkg --add-architecture i386
    say "added the i386 architecture to dpkg"
    updated=0
fi

todo=()
for p in "${packages[@]}"; do installed "$p" || todo+=("$p"); done
if [ ${#todo[@]} -gt 0 ]; then
    apt_update
    apt_install "${todo[@]}"
    say "installed ${todo[*]}"
fi

# Some kernels are built without 32-bit syscall support: an i386 ELF then fails
# with "Exec format error". Wine's 32-bit loader is such a program, so route
# i386 ELF files through qemu's user-mode emulator. Versions before 8 ignore
# address hints that Wine relies on, so take a newer one from backports.
i386_runs() { /usr/lib/wine/wine --version >/dev/null 2>&1; }
backports_source=/etc/apt/sources.list.d/quill-backports.sources

if ! i386_runs; then
    if [[ ! $(qemu-i386-static --version 2>/dev/null) =~ version\ ([89]|[1-9][0-9])\. ]]; then
        if [ ! -f "$backports_source" ]; then
            apt_update
            if [[ $(apt-cache policy) != *bookworm-backports* ]]; then
                mirror=$(find_mirror)
                printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
                    "$mirror" | as_root tee "$backports_source" >/dev/null
                say "added the APT source $backports_source ($mirror bookworm-backports)"
                updated=0
            fi
        fi
        apt_update
        apt_install -t bookworm-backports qemu-user-static
        say "installed qemu-user-static from bookworm-backports"
    fi
    binfmt=/proc/sys/fs/binfmt_misc
    if [ ! -e "$binfmt/register" ]; then
        as_root mount -t binfmt_misc binfmt_misc "$binfmt"
        say "mounted binfmt_misc on $binfmt"
    fi
    # The F flag pins the interpreter file at registration: drop a stale entry
    # so an upgraded qemu takes effect.
    if [ -e "$binfmt/qemu-i386" ]; then
        echo -1 | as_root tee "$binfmt/qemu-i386" >/dev/null
        say "removed the stale binfmt entry qemu-i386"
    fi
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
        | as_root tee "$binfmt/register" >/dev/null
    say "registered /usr/bin/qemu-i386-static for i386 programs (binfmt_misc)"
    i386_runs || {
        echo "setup: 32-bit programs still cannot run on this machine" >&2
        exit 1
    }
fi
