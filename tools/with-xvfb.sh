#!/usr/bin/env bash
# Runs a command with DISPLAY set to a headless X server: the one the CTest fixture started
# (TARVO_XVFB_STATE names its state folder), or else, when run by hand, a server of its own that
# stops with the command.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
state="${TARVO_XVFB_STATE:-}"
if [ -n "$state" ] && [ -s "$state/display" ] && kill -0 "$(cat "$state/pid")" 2>/dev/null; then
    DISPLAY="$(cat "$state/display")" exec "$@"
fi
own="$(mktemp -d)"
trap '"$here/xvfb-display.sh" stop "$own"' EXIT
"$here/xvfb-display.sh" start "$own" >/dev/null
DISPLAY="$(cat "$own/display")" "$@"
