#!/usr/bin/env bash
# Installs what is missing, builds the code and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the whole suite, then each test binary whole in one process,
# then runs the thread suites again under ThreadSanitizer. Any sanitizer report fails the run.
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

# Each test binary once more as one process that runs all its tests in their order, where CTest
# gives every test a process of its own: no test may lean on another's leftovers or on coming
# first. The largest binaries, which run longest, start first. The end-to-end suite is left to
# CTest: each of its tests runs the program in processes of its own, and run whole it would add
# as long again as the rest of the suite.
whole="$asan/whole"
rm -rf "$whole"
mkdir -p "$whole"
runWhole() {
  local binary="$1" name
  name="$(basename "$binary")"
  if (cd "$(dirname "$binary")" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
      UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 timeout 3600 "./$name") >"$whole/$name.log" 2>&1; then
    echo "whole $name: passed"
  else
    echo "whole $name: FAILED, its output:"
    grep -E '^\[  FAILED  \]|Failure|ERROR|runtime error' "$whole/$name.log" | head -40
    touch "$whole/failed"
  fi
}
export -f runWhole
export whole
find "$asan/tests" -type f -executable -name 'test_*' ! -name test_e2e -printf '%s %p\n' | sort -rn | cut -d' ' -f2- |
  xargs -P "$jobs" -n 1 bash -c 'runWhole "$0"'
if [ -e "$whole/failed" ]; then
  echo "a test binary failed when run whole: see $whole" >&2
  exit 1
fi

tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DQV_TSAN=ON >/dev/null
cmake --build "$tsan" -j "$jobs"
(cd "$tsan" && ctest --output-on-failure -j "$jobs" --no-tests=ignore)
