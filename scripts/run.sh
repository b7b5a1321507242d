#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
# Compiler cache hits across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/cli/qvylmducli" ]; then
  exec "$build/cli/qvylmducli" "$@"
fi
echo "Libraries built in $build (the qvylmducli front end is not built yet)."
