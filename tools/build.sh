#!/usr/bin/env bash
# Configures (once) and builds into ./build: the given targets, or everything (both plug-ins, the
# tools and the tests) when none is given.
#   tools/build.sh                                   everything
#   tools/build.sh TARVO20_VST3 TARVO20_CLAP ...     only these and what they need
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
# Ninja compiles the layers, JUCE's modules and the tools side by side (a Makefile tree builds one
# target after the other); a tree configured before keeps the generator it has.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
if [ ! -f "$root/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
fi
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$root/build" -j"$jobs" "${targets[@]}"
