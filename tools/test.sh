#!/usr/bin/env bash
# Builds if needed and runs the whole test suite (unit and black-box tests through the built
# VST3 and CLAP).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/build.sh"
cd "$root/build"
ctest -j"$(nproc)" --output-on-failure --timeout 900
