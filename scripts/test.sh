#!/usr/bin/env bash
# Sets up what is missing, builds both targets and runs every test: natively
# and, for the 32-bit Windows build, the very .exe files under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
bash scripts/build.sh native win32

echo "== native tests"
ctest --preset native -j "$(nproc)"

echo "== win32 tests (under Wine)"
bash scripts/wine-server.sh start
trap 'bash scripts/wine-server.sh stop' EXIT
ctest --preset win32 -j "$(nproc)"
