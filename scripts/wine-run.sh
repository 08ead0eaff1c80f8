#!/usr/bin/env bash
# wine-run.sh [win32|win64] program [arguments...]: runs a Windows program
# under Wine in the project's private prefix for that architecture (default:
# $QUILL_WINE_ARCH, else win32), with the environment scripts/wine-env.sh
# sets. `scripts/wine-server.sh start` creates the prefix and keeps its server
# warm between programs.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
arch=
case "${1:-}" in
win32 | win64)
    arch=$1
    shift
    ;;
esac
# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "${arch:-${QUILL_WINE_ARCH:-win32}}" || exit
exec "$QUILL_WINE" "$@"
