#!/usr/bin/env bash
# Builds the benchmarks in an optimised tree and prints their figures. The figures are
# informative: this script fails only when the build does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
jobs="${BENCH_JOBS:-3}"

bench="$root/build/bench"
cmake -S "$root" -B "$bench" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$bench" -j "$jobs" --target bench_commands
"$bench/bench/bench_commands"
