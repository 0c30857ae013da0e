#!/usr/bin/env bash
# Runs a command against its own headless X server: starts Xvfb on a free display number (Xvfb
# picks it and reports it through -displayfd, so parallel runs never collide), exports DISPLAY,
# runs the command and stops the server. Used by CTest for every UI test.
set -euo pipefail
displayfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 1 100); do
    [ -s "$displayfile" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$displayfile" ] || { echo "with-xvfb: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"
"$@"
