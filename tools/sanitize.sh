#!/usr/bin/env bash
# Builds the test binaries and both plug-ins with a sanitizer, each kind in a build folder of its
# own, and runs the state, threading and black-box tests under it:
#
#   tools/sanitize.sh thread     ThreadSanitizer                              (build-tsan)
#   tools/sanitize.sh address    AddressSanitizer + UndefinedBehaviorSanitizer (build-asan)
#
# Further arguments go to ctest instead of the default selection, e.g. `-R StateRoundTrip` or
# `-L unit` for every unit test. Any report fails the run. TARVO_SANITIZE_JOBS sets the build's
# parallel jobs (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-}"
shift || true
jobs="${TARVO_SANITIZE_JOBS:-$(nproc)}"

# The tests the CI runs: every black-box test, and the unit tests of state, threads, host calls
# and the CLAP adapter.
default_selection=(-L blackbox -E '^render_default_signal$')
unit_selection='^(StateOnAHostThread|StateChunk|StateMigration|StateThread|ClapAdapter|HostPrograms|MidiLearn|ComparisonSlots|TarvoProcessor|ParameterLinks|SettingsStore|LogWriter|UserPresets|HostilePresetFiles)\.'

case "$kind" in
    thread)
        dir="$root/build-tsan"
        flags="-fsanitize=thread"
        # The allocation-counting binary wraps malloc and pthread_mutex_lock, which ThreadSanitizer
        # intercepts itself: it is left out here.
        targets=(tarvo_unit_tests tarvo_blackbox_tests TARVO20_VST3 TARVO20_CLAP)
        export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tools/sanitizers/tsan-juce.supp ${TSAN_OPTIONS:-}"
        ;;
    address)
        dir="$root/build-asan"
        flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
        targets=(tarvo_unit_tests tarvo_blackbox_tests tarvo_alloc_tests TARVO20_VST3 TARVO20_CLAP)
        export ASAN_OPTIONS="detect_leaks=0 abort_on_error=1 ${ASAN_OPTIONS:-}"
        export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 ${UBSAN_OPTIONS:-}"
        ;;
    *)
        echo "usage: $0 thread|address [ctest arguments]" >&2
        exit 2
        ;;
esac
flags="$flags -fno-omit-frame-pointer -g1"

if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
        -DCMAKE_MODULE_LINKER_FLAGS="$flags"
fi
cmake --build "$dir" -j"$jobs" --target "${targets[@]}"

cd "$dir"
if [ $# -gt 0 ]; then
    ctest --output-on-failure --timeout 1800 "$@"
else
    ctest --output-on-failure --timeout 1800 -j"$jobs" "${default_selection[@]}"
    ctest --output-on-failure --timeout 1800 -j"$jobs" -R "$unit_selection"
fi
