#!/usr/bin/env bash
# Proves what tsan-juce.supp hides: builds SuppressionProbe.cpp with ThreadSanitizer into OUTDIR and
# runs each case with the suppression file. A race or lock cycle on JUCE's side must stay hidden;
# one that involves a writer or lock order of ours must still be reported.
#   tools/sanitizers/check-suppressions.sh OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:?usage: $0 OUTDIR}"
mkdir -p "$out"
probe="$out/tsan-suppression-probe"
"${CXX:-c++}" -std=c++17 -O1 -g -fsanitize=thread -fno-omit-frame-pointer -pthread \
    "$here/SuppressionProbe.cpp" -o "$probe"

failed=0
expect() { # CASE hidden|shown
    local log="$out/tsan-probe-$1.log" status=0
    TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$here/tsan-juce.supp" \
        "$probe" "$1" > "$log" 2>&1 || status=$?
    local seen=hidden
    [ "$status" -eq 66 ] && seen=shown
    if [ "$status" -ne 0 ] && [ "$status" -ne 66 ]; then
        seen="failed ($status)"
    fi
    if [ "$seen" = "$2" ]; then
        echo "suppression probe: $1: $seen, as expected"
    else
        echo "suppression probe: $1: $seen, expected $2 (see $log)" >&2
        failed=1
    fi
}
expect latency-read-by-the-wrapper hidden
expect latency-written-twice-by-us shown
expect parameter-written-by-the-wrapper hidden
expect listener-of-ours-under-the-wrapper shown
expect lock-cycle-through-the-parameter-state hidden
expect lock-cycle-of-ours shown
exit "$failed"
