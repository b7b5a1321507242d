#!/usr/bin/env bash
# Installs what is missing, builds the code and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the whole suite, then runs the thread suites again
# under ThreadSanitizer. Any sanitizer report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
# Compiler cache hits across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
jobs="$(nproc)"

asan="$root/build/asan"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$jobs"
(cd "$asan" && ctest --output-on-failure -j "$jobs")

tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DQV_TSAN=ON >/dev/null
cmake --build "$tsan" -j "$jobs"
(cd "$tsan" && ctest --output-on-failure -j "$jobs" --no-tests=ignore)
