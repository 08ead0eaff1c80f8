#!/usr/bin/env bash
# wine-server.sh start|stop: create the project's prefix if needed and keep one
# warm server alive, so each test program starts in a fraction of a second.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=wine-env.sh
source "$here/wine-env.sh"
case "${1:-}" in
start)
    mkdir -p "$(dirname "$WINEPREFIX")"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
    # Fails when this prefix's server is already up, which is as good.
    wineserver -p 2>/dev/null || true
    wine cmd /c exit >/dev/null 2>&1 || true
    ;;
stop)
    wineserver -k 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
