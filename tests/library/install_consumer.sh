#!/usr/bin/env bash
# install_consumer.sh <source dir> <tree> <C compiler> [<toolchain file> <runner>...]
# Builds the README's C caller against an installed quillcore twice, once
# with CMake's find_package and once with `pkg-config --cflags --libs
# quillcore`, runs both and checks that each prints the fingerprint of "abc"
# from tests/vectors/chain12.tsv. Also checks that find_package refuses a
# different major version.
#   <tree>   a build folder, installed here into a fresh prefix first
#            (cmake --install), or an installed prefix itself (prefix:<dir>)
#   Windows targets: the toolchain file the tree was built with, and the
#   command that runs a .exe (its CMAKE_CROSSCOMPILING_EMULATOR, e.g.
#   scripts/wine-run.sh win64); the DLL is copied next to each program, as a
#   Windows caller ships it.
set -euo pipefail
source_dir=$1 tree=$2 cc=$3 toolchain=${4:-}
runner=("${@:5}")
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT

case $tree in
prefix:*) prefix=${tree#prefix:} ;;
*)
    prefix=$work/prefix
    cmake --install "$tree" --prefix "$prefix" >/dev/null
    ;;
esac
caller=$source_dir/tests/library/callers/c_caller.c
expected=$(awk -F'\t' '$1 == "abc" { print $5 }' "$source_dir/tests/vectors/chain12.tsv")
[ ${#expected} -eq 128 ] || { echo "FAILED: no abc row in chain12.tsv" >&2; exit 1; }

exe=
[ ${#runner[@]} -eq 0 ] || exe=.exe

# shellcheck source=tests/support/checks.sh
source "$source_dir/tests/support/checks.sh"

# run <folder> <program>: runs the program in its folder, given a file name
# and the fingerprint it must find, and prints its output.
run() {
    local dir=$1 program=$2
    if [ ${#runner[@]} -gt 0 ]; then
        cp "$prefix/bin/quillcore.dll" "$dir/"
        (cd "$dir" && "${runner[@]}" "$program" consumer.tmp "$expected")
    else
        (cd "$dir" && "$program" consumer.tmp "$expected")
    fi
}

# check <how> <folder> <program>: the program succeeds and its first line is
# the expected fingerprint.
check() {
    local how=$1 output
    if ! output=$(run "$2" "$3"); then
        fail "$how: the caller failed: $output"
    elif [ "$(head -n1 <<<"$output" | tr -d '\r')" != "$expected" ]; then
        fail "$how: printed $(head -n1 <<<"$output")"
    else
        echo "ok: $how: the caller prints the fingerprint of abc"
    fi
}

configure() { # configure <build folder> <wanted version>
    cmake -S "$source_dir/tests/library/install_consumer" -B "$1" -DCMAKE_PREFIX_PATH="$prefix" \
        -DQUILL_CALLER_SOURCE="$caller" -DQUILLCORE_WANTED="$2" -DCMAKE_C_COMPILER="$cc" \
        ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} -DCMAKE_BUILD_TYPE=Release
}

if configure "$work/cmake" 1.0 >"$work/cmake.log" 2>&1 &&
    cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1; then
    check "find_package(quillcore 1.0)" "$work/cmake" ./consumer$exe
else
    cat "$work/cmake.log" >&2
    fail "find_package(quillcore 1.0): the consumer project does not build"
fi

if configure "$work/major2" 2.0 >"$work/major2.log" 2>&1; then
    fail "find_package(quillcore 2.0) accepted version 1"
elif ! grep -q 'compatible with requested version "2.0"' "$work/major2.log"; then
    cat "$work/major2.log" >&2
    fail "find_package(quillcore 2.0) failed, but not on the version"
else
    echo "ok: find_package(quillcore 2.0) is refused"
fi

pc_dir=$(dirname "$(find "$prefix" -name quillcore.pc | head -n1)")
mkdir "$work/pkg-config"
# shellcheck disable=SC2086 # the flags are separate words
if flags=$(PKG_CONFIG_LIBDIR=$pc_dir pkg-config --cflags --libs quillcore) &&
    "$cc" "$caller" $flags -o "$work/pkg-config/consumer$exe"; then
    libdir=$(PKG_CONFIG_LIBDIR=$pc_dir pkg-config --variable=libdir quillcore)
    if [ ${#runner[@]} -gt 0 ]; then
        check "pkg-config ($flags)" "$work/pkg-config" ./consumer.exe
    else
        LD_LIBRARY_PATH=$libdir check "pkg-config ($flags)" "$work/pkg-config" ./consumer
    fi
else
    fail "pkg-config: the caller does not build"
fi
exit $((failures > 0))
