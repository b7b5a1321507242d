#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; each prints its timings and the ratio it
# is judged by. Exits non-zero when a ratio is over its target (the command benchmark only
# prints its figures against its budget). Timing only: never in CI.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_BENCH=ON -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 3 --target bench_archive bench_tree bench_hex_render bench_commands >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
"$build/bench/bench_archive" "$scratch" || status=1
"$build/bench/bench_tree" || status=1
"$build/bench/bench_hex_render" || status=1
"$build/bench/bench_commands"
# The KRU report over emulated servers of two sizes.
"$root/scripts/bench-kru.sh" || status=1
exit $status
