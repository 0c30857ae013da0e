#!/usr/bin/env bash
# Builds the test suite, the tools and both plug-ins with a sanitizer, in a build folder of its
# own, runs every test the sanitizer can run and renders a long programme through both formats:
#
#   tools/sanitize.sh thread     ThreadSanitizer                              (build-tsan)
#   tools/sanitize.sh address    AddressSanitizer + UndefinedBehaviorSanitizer (build-asan)
#
# Further arguments go to ctest instead of the whole suite (e.g. `-R StateRoundTrip` or `-L unit`),
# and the long renders are left out then. Any report fails the run. The thread run first checks the
# suppression file with a probe (tools/sanitizers/check-suppressions.sh). TARVO_SANITIZE_JOBS sets the
# parallel jobs of the build and of ctest (default: the number of cores); TARVO_RENDER_SECONDS the
# length of each long render (default 120 s of audio); TARVO_SANITIZE_TARGETS, space-separated, the
# only targets to build (default: all), for a run that needs a few binaries only, e.g.
#
#   TARVO_SANITIZE_TARGETS="tarvo_blackbox_tests TARVO20_VST3 TARVO20_CLAP" \
#       tools/sanitize.sh thread -R StateAfterHostEdits --repeat until-fail:20
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-}"
shift || true
jobs="${TARVO_SANITIZE_JOBS:-$(nproc)}"
# A new tree is a Ninja tree, as in tools/build.sh.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
seconds="${TARVO_RENDER_SECONDS:-120}"

case "$kind" in
    thread)
        dir="$root/build-tsan"
        flags="-fsanitize=thread"
        # The allocation-counting binary wraps malloc and pthread_mutex_lock, which ThreadSanitizer
        # intercepts itself: its tests (AudioThread.*) are left out here.
        excluded='^AudioThread\.'
        export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tools/sanitizers/tsan-juce.supp ${TSAN_OPTIONS:-}"
        ;;
    address)
        dir="$root/build-asan"
        flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
        excluded='^$'
        # A leak fails the run too (LeakSanitizer, at each process's exit). What JUCE's singletons and
        # the plug-ins' static objects still hold at exit is reachable, and no leak.
        export ASAN_OPTIONS="detect_leaks=1 abort_on_error=1 ${ASAN_OPTIONS:-}"
        export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 ${UBSAN_OPTIONS:-}"
        ;;
    *)
        echo "usage: $0 thread|address [ctest arguments]" >&2
        exit 2
        ;;
esac
# The build path is mapped away in the debug information and __FILE__, so that ccache (which
# otherwise hashes the build folder whenever debug information is on) hits whichever folder
# the sources are checked out in.
flags="$flags -fno-omit-frame-pointer -g1 -ffile-prefix-map=$root=."

if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
        -DCMAKE_MODULE_LINKER_FLAGS="$flags"
fi
# The sanitized code runs several times slower: every test's time bound is four times as long.
cmake "$dir" -DTARVO_TEST_TIME_FACTOR=4 > /dev/null
targets=()
for target in ${TARVO_SANITIZE_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake --build "$dir" -j"$jobs" "${targets[@]}"

# The suppressions must still let a race or lock cycle of ours through.
if [ "$kind" = thread ]; then
    "$root/tools/sanitizers/check-suppressions.sh" "$dir/suppression-probe"
fi

cd "$dir"
if [ $# -gt 0 ]; then
    ctest --output-on-failure --timeout 7200 "$@"
    exit 0
fi
ctest --output-on-failure --timeout 7200 -j"$jobs" -E "$excluded"

# Long renders through each format, in real time: the built-in programme at the default settings
# through the VST3, then, with that render as the external side chain, through both formats at 4x
# oversampling with both units in parallel, M-S and the look-ahead on.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
render() { HOME="$home" "$root/tools/with-xvfb.sh" "$dir/tools/tarvo-render" --seconds "$seconds" "$@"; }
render --format vst3 --out "$home/sidechain.wav"
for format in vst3 clap; do
    render --format "$format" --sidechain "$home/sidechain.wav" \
        --set os=2 --set dualUnit=2 --set stereoMode=2 --set scExt=1 --set catch=1 \
        --out "$home/long-$format.wav"
done
