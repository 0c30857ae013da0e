#!/bin/sh
# Instruction counts of every benchmark configuration under callgrind: stable across machines and
# noisy neighbours, unlike the wall-clock figures. Usage: bench/instruction-counts.sh [build dir]
# Prints: configuration, instructions per stereo sample, total instructions, samples.
set -eu
build=${1:-build}
bench="$build/bench/tarvo_bench"
seconds=${TARVO_BENCH_SECONDS:-0.5}
[ -x "$bench" ] || { echo "build the tarvo_bench target first" >&2; exit 1; }

printf '%-8s %14s %16s %9s\n' config "Ir/sample" "Ir total" samples
for name in $("$bench" --list); do
    log=$(mktemp)
    out=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
              "$bench" --instructions "$name" "$seconds" 2>"$log")
    total=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
    samples=$(echo "$out" | sed -n 's/.* samples \([0-9]*\) .*/\1/p')
    rm -f "$log"
    awk -v n="$name" -v t="$total" -v s="$samples" 'BEGIN { printf "%-8s %14.1f %16s %9s\n", n, t / s, t, s }'
done
