#!/usr/bin/env bash
# The disk of the bare engine test: the boot sector (boot.S), then the
# program's image, padded to the geometry bochsrc.in gives (1 cylinder, 16
# heads, 63 sectors); SETTING, when given, into the boot sector's byte 509
# (start.S reads it).
# Usage: make_image.sh BOOT_BIN PROGRAM_BIN OUT [SETTING]
set -euo pipefail
boot=$1 program=$2 out=$3 setting=${4:-0}
[ "$(stat -c %s "$boot")" = 512 ] || { echo "make_image: the boot sector is not 512 bytes" >&2; exit 1; }
cat "$boot" "$program" >"$out.tmp"
printf "\\$(printf %03o "$setting")" | dd of="$out.tmp" bs=1 seek=509 conv=notrunc status=none
truncate -s $((1 * 16 * 63 * 512)) "$out.tmp"
mv "$out.tmp" "$out"
