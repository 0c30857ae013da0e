#!/usr/bin/env bash
# Proves what tsan-juce.supp hides: builds SuppressionProbe.cpp with ThreadSanitizer into OUTDIR and
# runs each case with the suppression file. A race or lock cycle on JUCE's side must stay hidden (and
# be reported without the file); one that involves a writer or lock order of ours must still be
# reported.
#   tools/sanitizers/check-suppressions.sh OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:?usage: $0 OUTDIR}"
mkdir -p "$out"
probe="$out/tsan-suppression-probe"
# The sanitized tree's optimisation and debug level (tools/sanitize.sh, CMake's Release): the names on
# top of a stack (inlined frames, thunks) are then the kind the real reports carry.
"${CXX:-c++}" -std=c++17 -O3 -g1 -fsanitize=thread -fno-omit-frame-pointer -pthread \
    "$here/SuppressionProbe.cpp" -o "$probe"

failed=0
# Runs CASE with the suppression file (or with none) and prints "shown", "hidden" or "failed (STATUS)".
run() { # CASE with|without LOG
    local status=0 file=
    [ "$2" = with ] && file="suppressions=$here/tsan-juce.supp"
    TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 $file" "$probe" "$1" > "$3" 2>&1 || status=$?
    case "$status" in
        0) echo hidden ;;
        66) echo shown ;;
        *) echo "failed ($status)" ;;
    esac
}
expect() { # CASE hidden|shown
    local log="$out/tsan-probe-$1.log" seen
    seen="$(run "$1" with "$log")"
    # A case the file hides must still be a race without it, or it proves nothing.
    if [ "$2" = hidden ] && [ "$seen" = hidden ] && [ "$(run "$1" without "$log.unsuppressed")" != shown ]; then
        seen="no race at all"
    fi
    if [ "$seen" = "$2" ]; then
        echo "suppression probe: $1: $seen, as expected"
    else
        echo "suppression probe: $1: $seen, expected $2 (see $log)" >&2
        failed=1
    fi
}
expect lock-cycle-through-the-parameter-state hidden
expect lock-cycle-of-ours shown
exit "$failed"
