# shellcheck shell=bash
# Sourced: the environment every Wine run of this project uses. The prefix's
# architecture is the first argument when that is win32 or win64, else
# $QUILL_WINE_ARCH, else win32 (a script that sources this file without
# arguments passes its own, which are then no concern of this file). Each
# architecture has its own private prefix under build/ (and so its own
# server); no Mono/Gecko installers, no host menus, no debug chatter.
# QUILL_WINE is the loader for the prefix: the 64-bit one runs 64-bit
# programs natively, where the plain `wine` would start the 32-bit loader
# first only to hand over to it.
# shellcheck disable=SC2034 # QUILL_WINE is for the script that sources this.
_quill_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
_quill_arch=${QUILL_WINE_ARCH:-win32}
case "${1:-}" in
win32 | win64) _quill_arch=$1 ;;
esac
case "$_quill_arch" in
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
    echo "wine-env.sh: unknown architecture '$_quill_arch' (win32 or win64)" >&2
    unset _quill_root _quill_arch
    return 2
    ;;
esac
# winemenubuilder would copy every shortcut and file association a program
# makes into the host's menus and MIME types, outside the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all
# Wine takes the ANSI code page from the locale: C.UTF-8 gives 1252, that of
# most Western machines, which the file-name tests expect, and keeps Unix file
# names in UTF-8, whatever the locale of the shell that runs the tests.
export LC_ALL=C.UTF-8
unset _quill_root _quill_arch

# quill_wine_boot: make the prefix $WINEPREFIX and wait until its server has
# finished with it. wineboot's output (Wine's errors included) goes to a log
# beside the prefix, printed with the free space when the boot fails, since
# a first boot that fails says nothing else. A failed boot can leave a
# half-made prefix that the next run would take as made: it is removed, and
# the boot is tried once more before its status is returned.
quill_wine_boot() {
    local log="$WINEPREFIX.boot.log" try status
    for try in 1 2; do
        status=0
        { WINEDEBUG=fixme-all "$QUILL_WINE" wineboot -i && wineserver -w; } >"$log" 2>&1 || status=$?
        [ "$status" -ne 0 ] || return 0
        echo "wine: making $WINEPREFIX failed (try $try, status $status); the end of $log:" >&2
        tail -n 30 "$log" >&2
        df -h "$(dirname "$WINEPREFIX")" >&2
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    done
    return "$status"
}
