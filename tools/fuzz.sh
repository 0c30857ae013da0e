#!/usr/bin/env bash
# Fuzzing of the readers of outside bytes (host state, CLAP state stream, preset files, settings
# file, "new-instance.txt") with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   tools/fuzz.sh build                      configure (once) and build the fuzz targets into build-fuzz
#   tools/fuzz.sh run SECONDS [TARGET...]    build, then run each target (default: all) for SECONDS
#   tools/fuzz.sh ci                         build, then run every target for a share of a minute
#   tools/fuzz.sh seeds                      rewrite the seed corpus in tests/fuzz/corpus
#
# Targets: state clap-state preset settings new-instance. Each run first replays the seed corpus
# (tests/fuzz/corpus) and every input that once found a fault (tests/fuzz/regressions), then
# mutates. New inputs collect in build-fuzz/corpus/TARGET, so longer runs go on from where the
# last one stopped; a fault leaves its input in build-fuzz/artifacts/TARGET and fails the run.
# Put such an input into tests/fuzz/regressions/TARGET once the fault is fixed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"
# A new tree is a Ninja tree, as in tools/build.sh.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
all_targets=(state clap-state preset settings new-instance)
ci_seconds_per_target=12 # five targets: one minute of fuzzing in all

build_targets() {
    if [ ! -f "$build/CMakeCache.txt" ]; then
        CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
            -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF
    fi
    # Only the fuzz targets and what they link: the plug-ins, tools and tests are not built here.
    cmake --build "$build" -j"$jobs" --target tarvo-fuzz-all
}

seed_folder() {
    case "$1" in
        clap-state) echo "$root/tests/fuzz/corpus/state" ;; # the same host state bytes
        *) echo "$root/tests/fuzz/corpus/$1" ;;
    esac
}

run_target() {
    local target="$1" seconds="$2"
    local work="$build/corpus/$target" artifacts="$build/artifacts/$target"
    local regressions="$root/tests/fuzz/regressions/$target"
    mkdir -p "$work" "$artifacts" "$regressions"
    echo "== fuzz $target for ${seconds}s"
    # rss: a reader that balloons on a small input is a fault too. timeout: a hang, in seconds.
    ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14 || true)" \
        "$build/tests/fuzz/tarvo-fuzz-$target" \
            -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
            -dict="$root/tests/fuzz/xml.dict" -print_final_stats=1 \
            -artifact_prefix="$artifacts/" \
            "$work" "$(seed_folder "$target")" "$regressions"
}

command="${1:-}"
case "$command" in
    build)
        build_targets
        ;;
    run)
        [ $# -ge 2 ] || { echo "usage: $0 run SECONDS [TARGET...]" >&2; exit 2; }
        seconds="$2"; shift 2
        targets=("$@")
        [ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
        build_targets
        for target in "${targets[@]}"; do run_target "$target" "$seconds"; done
        ;;
    ci)
        build_targets
        for target in "${all_targets[@]}"; do run_target "$target" "$ci_seconds_per_target"; done
        ;;
    seeds)
        cmake --build "$build" -j"$jobs" --target tarvo-fuzz-seeds
        rm -rf "$root/tests/fuzz/corpus"
        "$build/tests/fuzz/tarvo-fuzz-seeds" "$root/tests/fuzz/corpus"
        ;;
    *)
        sed -n '2,16p' "$0" >&2
        exit 2
        ;;
esac
