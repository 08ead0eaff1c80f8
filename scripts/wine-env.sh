# Sourced: the environment every Wine run of this project uses.
# A private 32-bit prefix, no Mono/Gecko installers, no debug chatter.
_quill_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${QUILL_WINEPREFIX:-$_quill_root/build/wineprefix}"
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
unset _quill_root
