#!/usr/bin/env bash
# Installs what building and testing both targets needs on a Debian 12 machine,
# and makes 32-bit x86 programs runnable where the kernel cannot run them itself.
# Safe to run again: it installs only what is missing.
set -euo pipefail

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(cmake g++ make googletest libgtest-dev libbenchmark-dev libssl-dev
  g++-mingw-w64-i686 mingw-w64-tools binutils-mingw-w64-i686
  wine wine64 wine32:i386 g++-multilib libssl-dev:i386 libbenchmark-dev:i386 clang valgrind hyperfine)

missing() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
  done
}

updated=0
apt_update() { [ "$updated" = 1 ] || { as_root apt-get update -q; updated=1; }; }

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi

todo=$(missing)
if [ -n "$todo" ]; then
  apt_update
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $todo
fi

# Some kernels are built without 32-bit syscall support: an i386 ELF then fails
# with "Exec format error". Wine's 32-bit loader is such a program, so route
# i386 ELF files through qemu's user-mode emulator. Versions before 8 ignore
# address hints that Wine relies on, so take a newer one from backports.
i386_runs() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

if ! i386_runs; then
  if ! qemu-i386-static --version 2>/dev/null | grep -qE 'version ([89]|[1-9][0-9])\.'; then
    if ! apt-cache policy 2>/dev/null | grep -q 'bookworm-backports'; then
      mirror=$(grep -rhoE '^(URIs:|deb) +https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null \
        | head -1 | awk '{print $2}')
      [ -n "$mirror" ] || { echo "setup: no Debian mirror found in the APT sources" >&2; exit 1; }
      printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$mirror" \
        | as_root tee /etc/apt/sources.list.d/quill-backports.sources >/dev/null
      updated=0
    fi
    apt_update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -t bookworm-backports qemu-user-static
  fi
  binfmt=/proc/sys/fs/binfmt_misc
  [ -e "$binfmt/register" ] || as_root mount -t binfmt_misc binfmt_misc "$binfmt"
  # The F flag pins the interpreter file at registration: drop a stale entry
  # so an upgraded qemu takes effect.
  [ -e "$binfmt/qemu-i386" ] && echo -1 | as_root tee "$binfmt/qemu-i386" >/dev/null
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    | as_root tee "$binfmt/register" >/dev/null
  i386_runs || { echo "setup: 32-bit programs still cannot run on this machine" >&2; exit 1; }
fi
