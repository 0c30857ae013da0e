#!/usr/bin/env bash
# Fresh machine to a working plug-in: Debian packages, both plug-ins built and installed to
# ~/.vst3 and ~/.clap, and the built-in programme rendered through the VST3 to tarvo-demo.wav.
# Builds only those three targets; tools/test.sh builds the rest (tests, gallery) in the same tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-packages.sh"
"$root/tools/build.sh" TARVO20_VST3 TARVO20_CLAP tarvo-render
mkdir -p "$HOME/.vst3" "$HOME/.clap"
rm -rf "$HOME/.vst3/TARVO-20.vst3"
cp -r "$root/build/TARVO20_artefacts/Release/VST3/TARVO-20.vst3" "$HOME/.vst3/"
cp "$root/build/CLAP/TARVO-20.clap" "$HOME/.clap/"
"$root/build/tools/tarvo-render" --out "$root/tarvo-demo.wav"
