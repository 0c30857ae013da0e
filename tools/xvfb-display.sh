#!/usr/bin/env bash
# Starts or stops a headless X server shared by the UI tests of one CTest run (a CTest fixture).
#   xvfb-display.sh start STATE_DIR   starts Xvfb on a free display, notes it in STATE_DIR
#   xvfb-display.sh stop STATE_DIR    stops the server noted there
# Xvfb picks its own free display number (-displayfd), so parallel runs never collide.
#
# A bare X server has none of the window-manager atoms a desktop session creates, and JUCE sets
# window properties with the ones it finds missing as atom 0 (BadAtom). The standard ones are
# interned at start, and the server keeps them (-noreset) after that client leaves.
set -euo pipefail
action="${1:?start or stop}"
state="${2:?state folder}"

stop_server() {
    if [ -f "$state/pid" ]; then
        kill "$(cat "$state/pid")" 2>/dev/null || true
    fi
    rm -rf "$state"
}

case "$action" in
start)
    stop_server
    mkdir -p "$state"
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
        3>"$state/display.tmp" </dev/null >/dev/null 2>&1 &
    echo $! >"$state/pid"
    for _ in $(seq 1 100); do
        [ -s "$state/display.tmp" ] && break
        kill -0 "$(cat "$state/pid")" 2>/dev/null || { echo "xvfb-display: Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    [ -s "$state/display.tmp" ] || { echo "xvfb-display: Xvfb gave no display" >&2; exit 1; }
    display=":$(head -n1 "$state/display.tmp")"
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING \
                _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO _NET_WM_STATE \
                _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_FRAME_EXTENTS _NET_WORKAREA \
                _NET_WM_ALLOWED_ACTIONS _MOTIF_WM_HINTS; do
        DISPLAY="$display" xprop -root -f _TARVO_TEST_ATOM 32a -set _TARVO_TEST_ATOM "$atom"
    done
    echo "$display" >"$state/display"
    echo "xvfb-display: $display"
    ;;
stop)
    stop_server
    ;;
*)
    echo "usage: xvfb-display.sh start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
