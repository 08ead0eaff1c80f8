#!/usr/bin/env bash
# The habits a tool can keep: the tracked C and C++ files as .clang-format
# lays them out (Debian's clang-format 14), and the shell scripts without a
# warning from shellcheck. The assembler includes are C preprocessor files
# holding GNU assembler, which clang-format would reflow as C.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

assembler_includes=(bench/rounds_frame_x86_64.h engine/sha512_block_x86_32.h
    engine/sha512_block_xmm_x86_32.h)

mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
for skip in "${assembler_includes[@]}"; do
    for i in "${!sources[@]}"; do [ "${sources[$i]}" != "$skip" ] || unset 'sources[i]'; done
done
clang-format --dry-run -Werror "${sources[@]}"
echo "lint: clang-format: ${#sources[@]} files as .clang-format lays them out"

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck -S warning "${scripts[@]}"
echo "lint: shellcheck: ${#scripts[@]} scripts without warnings"
