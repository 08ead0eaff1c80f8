# shellcheck shell=bash
# Sourced: an X server of the project's own for the window program's tests
# under Wine (Xvfb, a virtual screen, nothing shown anywhere).
#
#   source scripts/display.sh
#   quill_display_start   starts Xvfb on a free display number and exports
#                         DISPLAY and XAUTHORITY for it
#   quill_display_stop    stops that server (by its own process id)
#
# Start it before `scripts/wine-server.sh start`: a prefix's desktop process
# takes the DISPLAY of the first program its server runs, and keeps it for
# as long as the server lives. quill_display_start stops the server when the
# shell exits, unless that shell already has an EXIT trap: a script with its
# own (scripts/test.sh) calls quill_display_stop from it.
#
# The server takes only clients that know its cookie (xauth), kept with its
# log in a folder of its own under build/ while it runs.

_quill_display_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

quill_display_start() {
    if [ -n "${QUILL_XVFB_PID:-}" ] && kill -0 "$QUILL_XVFB_PID" 2>/dev/null; then
        return 0
    fi
    mkdir -p "$_quill_display_root/build"
    QUILL_XVFB_DIR=$(mktemp -d "$_quill_display_root/build/display.XXXXXX") || return
    local auth="$QUILL_XVFB_DIR/auth" number="" waited cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n') || return
    : >"$auth"
    : >"$QUILL_XVFB_DIR/number"
    # The server reads every cookie of its file, whatever display it names:
    # the right number is added once the server has chosen it.
    xauth -q -f "$auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || return
    # -displayfd: the server takes the first free number and writes it, once
    # it accepts clients. 24-bit colour, as the screenshot wants.
    Xvfb -displayfd 3 -auth "$auth" -nolisten tcp -screen 0 1920x1080x24 \
        3>"$QUILL_XVFB_DIR/number" >"$QUILL_XVFB_DIR/log" 2>&1 &
    QUILL_XVFB_PID=$!
    for ((waited = 0; waited < 300; waited++)); do
        # Only a whole line (the number and its line end) is taken.
        if read -r number <"$QUILL_XVFB_DIR/number" && [ -n "$number" ]; then break; fi
        number=""
        kill -0 "$QUILL_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "display.sh: Xvfb did not start; its log:" >&2
        cat "$QUILL_XVFB_DIR/log" >&2
        quill_display_stop
        return 1
    fi
    xauth -q -f "$auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" || {
        quill_display_stop
        return 1
    }
    export DISPLAY=":$number" XAUTHORITY="$auth"
    [ -n "$(trap -p EXIT)" ] || trap quill_display_stop EXIT
    echo "display.sh: Xvfb on display $DISPLAY (process $QUILL_XVFB_PID)"
}

quill_display_stop() {
    if [ -n "${QUILL_XVFB_PID:-}" ]; then
        kill "$QUILL_XVFB_PID" 2>/dev/null || true
        wait "$QUILL_XVFB_PID" 2>/dev/null || true
    fi
    [ -z "${QUILL_XVFB_DIR:-}" ] || rm -rf "$QUILL_XVFB_DIR"
    unset QUILL_XVFB_PID QUILL_XVFB_DIR DISPLAY XAUTHORITY
}
