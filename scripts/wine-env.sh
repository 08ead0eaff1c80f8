# Sourced, with the prefix's architecture as its argument (win32, the default,
# or win64): the environment every Wine run of this project uses. Each
# architecture has its own private prefix under build/ (and so its own
# server); no Mono/Gecko installers, no debug chatter.
# QUILL_WINE is the loader for the prefix: the 64-bit one runs 64-bit
# programs natively, where the plain `wine` would start the 32-bit loader
# first only to hand over to it.
_quill_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case "${1:-win32}" in
win32)
    export WINEARCH=win32
    export WINEPREFIX="${QUILL_WINEPREFIX:-$_quill_root/build/wineprefix}"
    QUILL_WINE=wine
    ;;
win64)
    export WINEARCH=win64
    export WINEPREFIX="${QUILL_WINEPREFIX64:-$_quill_root/build/wineprefix64}"
    QUILL_WINE=/usr/lib/wine/wine64
    ;;
*)
    echo "wine-env.sh: unknown architecture '$1' (win32 or win64)" >&2
    return 2
    ;;
esac
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
unset _quill_root
