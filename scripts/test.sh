#!/usr/bin/env bash
# Sets up what is missing, builds the three targets and runs every test:
# natively, the 32-bit and the 64-bit Windows .exe files under Wine (a prefix
# of each kind), the engine's tests built for 32-bit x86 Linux (-m32), the
# native suite again under AddressSanitizer and UBSan, quillsum under
# valgrind, the release (scripts/release.sh, then tests/release_check.sh on
# what it made, its Windows installers installed, upgraded and removed under
# Wine, and the check again on a copy signed with throwaway keys), a short
# run of each fuzz target, and the large-file tests (label `large`) on the
# three targets and in the -m32 build.
# QUILL_FUZZ_SECONDS (default 8 per target) sets the fuzz smoke's length.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
bash scripts/build.sh native win32 win64

echo "== native tests"
ctest --preset native -j "$(nproc)" -LE large

echo "== win32 tests (under Wine)"
trap 'bash scripts/wine-server.sh stop win32; bash scripts/wine-server.sh stop win64' EXIT
bash scripts/wine-server.sh start win32
ctest --preset win32 -j "$(nproc)" -LE large

echo "== win64 tests (under Wine, 64-bit prefix)"
bash scripts/wine-server.sh start win64
ctest --preset win64 -j "$(nproc)" -LE large

echo "== 32-bit x86 Linux engine tests (-m32: the assembler block functions as ELF)"
cmake --preset m32 >/dev/null
# The large-file test too, run at the end: a 32-bit program reading past 4 GiB.
cmake --build --preset m32 -j 2 \
    --target engine_test engine_blocks_test engine_openssl_test large_file_test >/dev/null
ctest --preset m32 -j "$(nproc)" -L engine

echo "== native tests under AddressSanitizer and UBSan"
bash scripts/build.sh sanitize
ctest --preset sanitize -j "$(nproc)" -LE large

echo "== quillsum under valgrind memcheck"
status=0
valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
    build/native/tool/quillsum samples/fox.txt </dev/null || status=$?
# The tool's own status is always 1; valgrind's 99 means it found errors.
[ "$status" -eq 1 ] || { echo "valgrind: status $status" >&2; exit 1; }

echo "== release: dist/ built from the sources, the shipped files checked"
bash scripts/release.sh
bash tests/release_check.sh dist

echo "== release: the Windows installers under Wine, a fresh prefix per target"
bash tests/release/msi_install_test.sh dist

echo "== release signing: a copy of dist/ signed with throwaway keys, checked against dist/"
bash tests/release_signing_test.sh dist

echo "== fuzz smoke"
bash scripts/fuzz.sh "${QUILL_FUZZ_SECONDS:-8}"

echo "== large files (past 4 GiB)"
ctest --preset native -L large
# 64-bit Windows code runs under Wine without emulation.
ctest --preset win64 -L large
# Under Wine and in the -m32 build (32-bit POSIX file offsets) this reads and
# hashes 4 GiB twice in emulated 32-bit code: minutes, not seconds, so these
# run last.
ctest --preset win32 -L large --timeout 3600
ctest --preset m32 -L large --timeout 3600
