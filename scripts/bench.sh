#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; each prints its timings and the ratio it
# is judged by. Exits non-zero when a ratio is over its target (the command and association
# benchmarks only print their figures against their budgets). Timing only: never in CI.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/bench"
# The tests' targets are configured (not built) for the emulated server of the discovery benchmark.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_BENCH=ON -DQV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j 3 --target bench_archive bench_tree bench_hex_render bench_validation bench_commands bench_discovery \
  bench_associations qvylmducli-emu >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
"$build/bench/bench_archive" "$scratch" || status=1
"$build/bench/bench_tree" || status=1
# Instruction counts beside the times, where valgrind is installed: unlike processor time, they do
# not move with the machine's load, caches or a virtual machine's stolen time.
instructions() {
  if command -v valgrind >/dev/null; then python3 "$root/bench/instructions.py" "$@" || status=1; fi
}
instructions "$build/bench/bench_tree"
"$build/bench/bench_hex_render" || status=1
"$build/bench/bench_validation" "$scratch" || status=1
"$build/bench/bench_commands"
# Whole-machine discovery and the report walk on "large" and on ten times its devices.
large="$root/tests/machines/large.json"
python3 "$root/bench/scale_machine.py" "$large" 10 "$scratch/large-x10.json" >/dev/null || status=1
"$build/bench/bench_discovery" "$large" "$scratch/large-x10.json" || status=1
instructions "$build/bench/bench_discovery" "$large" "$scratch/large-x10.json"
# The association phase alone over the same two trees (judged by its instructions).
"$build/bench/bench_associations" "$large" "$scratch/large-x10.json" || status=1
instructions "$build/bench/bench_associations" "$large" "$scratch/large-x10.json"
# The other modes as whole runs of the tool over the same two emulated servers.
python3 "$root/bench/mode_costs.py" "$build/cli/qvylmducli-emu" "$large" "$scratch/large-x10.json" || status=1
# The KRU report over emulated servers of two sizes.
"$root/scripts/bench-kru.sh" || status=1
exit $status
