#!/usr/bin/env bash
# Runs the whole test suite three times in a row (tools/test.sh) while stress-ng keeps every core
# busy with a CPU load of its own, as on a shared CI machine: no verdict may depend on how fast the
# machine is. Further arguments go to ctest instead of the whole suite, e.g. `-L ui`.
#   tools/stress-test.sh [ctest arguments]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v stress-ng > /dev/null || { echo "stress-ng is missing (apt-get install stress-ng)" >&2; exit 2; }
"$root/tools/build.sh"
# Bounded, so that a run that is cut short leaves no load behind.
stress-ng --cpu "$(nproc)" --timeout 3h --quiet &
load=$!
trap 'kill "$load" 2> /dev/null || true; wait "$load" 2> /dev/null || true' EXIT
cd "$root/build"
for round in 1 2 3; do
    echo "== round $round of 3, with stress-ng --cpu $(nproc)"
    ctest -j"$(nproc)" --output-on-failure --timeout 900 "$@"
done
