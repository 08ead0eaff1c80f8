#!/usr/bin/env bash
# library_exports.sh win32|win64 <quillcore.dll> <objdump>
# library_exports.sh native <libquillcore.so> <nm>
# Checks the library's export table: on Windows exactly get_id at ordinal 1,
# get_hash at ordinal 2 and get_hash_w at ordinal 3 (base 1) under their plain
# names, imports from KERNEL32.dll and msvcrt.dll only, and an image for the
# target's machine (a 32-bit i386 PE32, or an x86-64 PE32+); natively exactly
# get_hash and get_id defined.
set -euo pipefail
mode=$1 file=$2 tool=$3
failures=0
expect() { # expect <what> <expected> <actual>
    if [ "$2" != "$3" ]; then
        printf 'FAILED: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3" >&2
        failures=$((failures + 1))
    else
        printf 'ok: %s\n' "$1"
    fi
}

# The machine each Windows target's image is for: objdump's file format,
# architecture and optional header magic.
declare -A format=([win32]=pei-i386 [win64]=pei-x86-64)
declare -A architecture=([win32]=i386 [win64]=i386:x86-64)
declare -A magic=([win32]="010b (PE32)" [win64]="020b (PE32+)")

case "$mode" in
win32 | win64)
    headers=$("$tool" -f "$file")
    private=$("$tool" -p "$file")
    expect "file format" "${format[$mode]}" "$(sed -n 's/.*file format //p' <<<"$headers")"
    expect "architecture" "${architecture[$mode]}" "$(sed -n 's/^architecture: \([^,]*\),.*/\1/p' <<<"$headers")"
    expect "optional header" "${magic[$mode]}" "$(sed -n 's/^Magic[[:space:]]*//p' <<<"$private" | tr -s '\t' ' ')"
    expect "ordinal base" "1" "$(sed -n 's/^Ordinal Base[[:space:]]*\([0-9]*\)$/\1/p' <<<"$private")"
    # "[index] +base[ordinal] rva Export RVA" and, in the name table,
    # "[index] name": joined on the index, one "ordinal name" line each.
    ordinals=$(sed -n 's/^[[:space:]]*\[ *\([0-9]*\)\] +base\[ *\([0-9]*\)\].*Export RVA.*/\1 \2/p' <<<"$private")
    names=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *\([0-9]*\)\] \([^ ]*\)$/\1 \2/p' <<<"$private")
    table=$(join <(sort <<<"$ordinals") <(sort <<<"$names") | awk '{print $2, $3}' | sort -n | paste -sd, -)
    expect "export table (ordinal name)" "1 get_id,2 get_hash,3 get_hash_w" "$table"
    expect "export address entries" "3" "$(grep -c . <<<"$ordinals")"
    imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$private" | sort | paste -sd, -)
    expect "imported modules" "KERNEL32.dll,msvcrt.dll" "$imports"
    ;;
native)
    defined=$("$tool" -D --defined-only "$file" | awk '{print $2, $3}' | sort | paste -sd, -)
    expect "defined dynamic symbols" "T get_hash,T get_id" "$defined"
    ;;
*)
    echo "usage: $0 win32|win64|native <file> <tool>" >&2
    exit 2
    ;;
esac
exit $((failures > 0))
