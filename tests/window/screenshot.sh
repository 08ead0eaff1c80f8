#!/usr/bin/env bash
# screenshot.sh <win32|win64> <quill.exe> <window_probe.exe> <out.png> <file>...:
# a picture of quill.exe's list window for a person to look at. Starts
# quill.exe under Wine with the files, waits through window_probe until
# their rows are settled, checks that the window is on the X display
# (DISPLAY, scripts/display.sh), takes the window's part of the screen with
# ImageMagick's `import` and closes the window. Fails when any step does, or
# when the picture is of a single colour (a window never drawn).
set -euo pipefail
[ $# -ge 5 ] || {
    echo "usage: screenshot.sh <win32|win64> <quill.exe> <window_probe.exe> <out.png> <file>..." >&2
    exit 2
}
arch=$1 quill=$2 probe=$3 out=$4
shift 4
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
wine_run() { bash "$root/scripts/wine-run.sh" "$arch" "$@"; }

if [ -z "${DISPLAY:-}" ]; then
    echo "screenshot.sh: DISPLAY is not set: the screenshot needs the X server Wine shows" \
        "windows on. Run it through scripts/test.sh, or start one first (docs/testing.md):" \
        "source scripts/display.sh && quill_display_start, then restart the prefix's server" \
        "(scripts/wine-server.sh stop/start $arch)" >&2
    exit 1
fi

# The files as Windows paths: Wine's drive Z: is the Unix root.
paths=()
for file in "$@"; do paths+=("Z:${file//\//\\}"); done
wine_run "$quill" "${paths[@]}" &
quill_pid=$!
closed=0
close_window() {
    [ "$closed" = 0 ] || return 0
    closed=1
    wine_run "$probe" close || kill "$quill_pid" 2>/dev/null || true
    wait "$quill_pid" || true
}
trap close_window EXIT

shown=$(wine_run "$probe" settle "$#")
shown=${shown//$'\r'/} # the probe's lines end in CRLF
printf '%s\n' "$shown"
geometry=$(tail -n 1 <<<"$shown")
[[ $geometry =~ ^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$ ]] || {
    echo "screenshot.sh: window_probe gave no window place: $geometry" >&2
    exit 1
}
# The window must be an X window on this display: a prefix whose server
# started without DISPLAY shows its windows nowhere.
if ! xwininfo -root -tree | grep -q '"quill": ("quill.exe"'; then
    echo "screenshot.sh: the list window is not on $DISPLAY: the prefix's Wine server" \
        "started before the display; scripts/wine-server.sh stop $arch, then start" >&2
    exit 1
fi
import -window root -crop "$geometry" +repage "$out"
colours=$(identify -format '%k' "$out")
echo "screenshot.sh: $out, $geometry, $colours colours"
[ "$colours" -gt 8 ] || {
    echo "screenshot.sh: $out has $colours colours: the window was not drawn" >&2
    exit 1
}
close_window
