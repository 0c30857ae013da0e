#!/usr/bin/env bash
# Configures (once) and builds into ./build: the given targets, or everything (both plug-ins, the
# tools and the tests) when none is given.
#   tools/build.sh                                   everything
#   tools/build.sh TARVO20_VST3 TARVO20_CLAP ...     only these and what they need
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
if [ ! -f "$root/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
fi
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$root/build" -j"$jobs" "${targets[@]}"
