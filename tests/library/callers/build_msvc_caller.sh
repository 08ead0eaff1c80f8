#!/usr/bin/env bash
# build_msvc_caller.sh <x86|x64> <include dir> <quillcore.lib> <output .exe> [clang option...]
# Builds msvc_caller.c as a Microsoft-toolchain user would link it: clang for
# the MSVC target, lld-link (which links as link.exe does), quillcore.lib and
# nothing else but a kernel32.lib made here by llvm-dlltool from
# kernel32.def (on x64, where names carry no @N, without it).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
arch=$1 include=$2 mslib=$3 out=$4
shift 4
case $arch in
x86) target=i686-pc-windows-msvc machine=i386 ;;
x64) target=x86_64-pc-windows-msvc machine=i386:x86-64 ;;
*)
    echo "usage: $0 x86|x64 <include dir> <quillcore.lib> <output .exe> [clang option...]" >&2
    exit 2
    ;;
esac
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-msvc-caller.XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ "$arch" = x64 ]; then
    sed -E 's/@[0-9]+[[:space:]]*$//' "$here/kernel32.def" >"$work/kernel32.def"
else
    cp "$here/kernel32.def" "$work/kernel32.def"
fi
(cd "$work" && llvm-dlltool -m "$machine" -k -d kernel32.def -l kernel32.lib)
clang --target="$target" -ffreestanding -fno-builtin -fno-stack-protector -O2 -Wall -Wextra "$@" \
    -I"$include" -c "$here/msvc_caller.c" -o "$work/msvc_caller.obj"
lld-link /nologo /subsystem:console /entry:quill_start /nodefaultlib "/out:$out" \
    "$work/msvc_caller.obj" "$mslib" "$work/kernel32.lib"
