#!/usr/bin/env bash
# build.sh [preset...]: configure and build the given presets (default: native,
# win32 and win64). Warnings are errors in CI (CI=true).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
werror=OFF
[ "${CI:-}" = true ] && werror=ON
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native win32 win64)
for preset in "${presets[@]}"; do
    cmake --preset "$preset" -DQUILL_WERROR="$werror" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
done
