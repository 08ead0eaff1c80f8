#!/usr/bin/env bash
# Sets up what is missing, builds the three targets and runs every test, one
# stage at a time: natively, the 32-bit and the 64-bit Windows .exe files
# under Wine (a prefix of each kind; their windows, the window program's
# among them, on the run's own X server, scripts/display.sh), the engine's
# tests built for 32-bit x86 Linux (-m32), the 32-bit engine on Bochs's
# processor models (label `bochs`), the native suite again under
# AddressSanitizer and UBSan, quillsum under valgrind, the release
# (scripts/release.sh, then tests/release/check.sh on what it made, its
# Windows installers installed, upgraded and removed under Wine, and the
# check again on a copy signed with throwaway keys), a short run of each fuzz
# target, and the large-file tests (label `large`) on the three targets and
# in the -m32 build. Each stage prints its time; the times and their total
# are printed again at the end, also when a stage fails. docs/testing.md
# describes the stages.
# QUILL_FUZZ_SECONDS (default 8 per target) sets the fuzz smoke's length.
#
#   test.sh          the whole run (the README's test command, and CI's)
#   test.sh quick    set-up, lint, the native build and the native tests: the
#                    inner loop, a few minutes
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=display.sh
source scripts/display.sh
case "${1:-}" in "" | quick) ;; *) echo "usage: test.sh [quick]" >&2 && exit 2 ;; esac

# stage <name> <command> [argument...]: one timed stage; a failure stops the
# run.
stage_times=()
stage() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    stage_times+=("$(printf '%6d s  %s' $((SECONDS - start)) "$name")")
    echo "== $name: $((SECONDS - start)) s"
}

print_times() {
    echo "== time per stage"
    local line
    for line in "${stage_times[@]}"; do echo "$line"; done
    printf '%6d s  total\n' "$SECONDS"
}
stop_wine_servers() {
    bash scripts/wine-server.sh stop win32 || true
    bash scripts/wine-server.sh stop win64 || true
}
# The display goes last: the prefixes' desktops are its clients.
trap 'status=$?; stop_wine_servers; quill_display_stop; print_times; exit $status' EXIT

# An X server for the windows that the Windows stages show (label
# window_gui), started before any Wine server of this run: a prefix's
# desktop takes the DISPLAY of its server's first program, so servers left
# from an earlier run are stopped first.
start_display() {
    stop_wine_servers
    quill_display_start
}

windows_tests() { # windows_tests win32|win64 [ctest option...]
    bash scripts/wine-server.sh start "$1"
    ctest --preset "$@"
}

m32_engine_tests() {
    cmake --preset m32 >/dev/null
    # The large-file test too, run at the end: a 32-bit program reading past
    # 4 GiB.
    cmake --build --preset m32 -j 2 \
        --target engine_test engine_blocks_test engine_openssl_test large_file_test >/dev/null
    ctest --preset m32 -j "$(nproc)" -L engine
}

sanitizer_tests() {
    bash scripts/build.sh sanitize
    ctest --preset sanitize -j "$(nproc)" -LE large
}

valgrind_quillsum() {
    local status=0
    valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
        build/native/tool/quillsum samples/fox.txt </dev/null || status=$?
    # The tool's own status is always 1; valgrind's 99 means it found errors.
    [ "$status" -eq 1 ] || { echo "valgrind: status $status" >&2; return 1; }
}

release_check() {
    bash scripts/release.sh
    bash tests/release/check.sh dist
}

# The two 32-bit large-file runs read and hash 4 GiB each in emulated code
# (Wine's 32-bit side, qemu-user), one processor each: side by side, with
# each one's output printed when it ends.
large_files_32_bit() {
    local logs=build/large-32-bit status=0
    mkdir -p "$logs"
    ctest --preset win32 -L large --timeout 3600 >"$logs/win32.log" 2>&1 &
    local win32=$!
    ctest --preset m32 -L large --timeout 3600 >"$logs/m32.log" 2>&1 &
    local m32=$!
    wait "$win32" || status=1
    cat "$logs/win32.log"
    wait "$m32" || status=1
    cat "$logs/m32.log"
    return "$status"
}

n=$(nproc)
stage "set-up" bash scripts/setup.sh
stage "lint: clang-format, shellcheck" bash scripts/lint.sh
if [ "${1:-}" = quick ]; then
    stage "build: native" bash scripts/build.sh native
    stage "native tests" ctest --preset native -j "$n" -LE 'large|bochs'
    exit 0
fi
stage "build: native, win32, win64" bash scripts/build.sh native win32 win64
stage "native tests" ctest --preset native -j "$n" -LE 'large|bochs'
stage "display: Xvfb for the window tests" start_display
stage "win32 tests (under Wine)" windows_tests win32 -j "$n" -LE large
stage "win64 tests (under Wine, 64-bit prefix)" windows_tests win64 -j "$n" -LE large
stage "32-bit x86 Linux engine tests (-m32)" m32_engine_tests
stage "the 32-bit engine on processor models (Bochs)" ctest --preset native -j "$n" -L bochs
stage "native tests under AddressSanitizer and UBSan" sanitizer_tests
stage "quillsum under valgrind memcheck" valgrind_quillsum
stage "release: dist/ built from the sources, the shipped files checked" release_check
stage "release: the Windows installers under Wine, a fresh prefix per target" \
    bash tests/release/msi_install_test.sh dist
stage "release signing: a signed copy of dist/ checked against dist/" \
    bash tests/release/signing_test.sh dist
stage "fuzz smoke" bash scripts/fuzz.sh "${QUILL_FUZZ_SECONDS:-8}"
stage "large files: native" ctest --preset native -L large
# 64-bit Windows code runs under Wine without emulation.
stage "large files: win64 (under Wine)" ctest --preset win64 -L large
stage "large files: win32 (under Wine) and m32 (32-bit POSIX offsets)" large_files_32_bit
