#!/usr/bin/env bash
# wine-server.sh start|stop [win32|win64]: create the project's prefix for
# that architecture (default: $QUILL_WINE_ARCH, else win32) if needed and
# keep one warm server alive, so each test program starts in a fraction of a
# second. The two prefixes have a server each; start or stop them one at a
# time.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
action=${1:-} arch=${2:-${QUILL_WINE_ARCH:-win32}}
case "$arch" in
win32 | win64) ;;
*)
    echo "usage: $0 start|stop [win32|win64]" >&2
    exit 2
    ;;
esac
# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$arch"
case "$action" in
start)
    mkdir -p "$(dirname "$WINEPREFIX")"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        quill_wine_boot
    fi
    # Fails when this prefix's server is already up, which is as good.
    wineserver -p 2>/dev/null || true
    "$QUILL_WINE" cmd /c exit >/dev/null 2>&1 || true
    ;;
stop)
    wineserver -k 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop [win32|win64]" >&2
    exit 2
    ;;
esac
