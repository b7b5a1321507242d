#!/usr/bin/env bash
# Installs what is missing and builds the program. Then:
#   scripts/run.sh              writes a KRU report archive of the bundled emulated "demo"
#                               server into the current folder, validates it and says how to
#                               open its viewer page;
#   scripts/run.sh ARGUMENTS    runs qvylmducli with them on this machine, or on the emulated
#                               machine that QVYLM_EMU_MACHINE names (a bundled machine such as
#                               demo, mixed or large, or a machine file's path).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# What the build needs only: the tests' packages come with scripts/test.sh.
"$root/scripts/deps.sh" build
# Compiler cache hits across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/release"
# The two programs only, without the tests, with Ninja: a build that changes nothing takes a
# fraction of a second. A tree configured so is not configured again (the build re-runs CMake
# when a list changed); one configured otherwise, by an earlier version of this script, is made
# afresh, since CMake cannot change a tree's generator.
cache="$build/CMakeCache.txt"
if ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache" 2>/dev/null || ! grep -qx 'QV_BUILD_TESTS:BOOL=OFF' "$cache" ||
   ! grep -qx 'QV_BUILD_EMULATOR:BOOL=ON' "$cache"; then
  rm -rf "$build"
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_EMULATOR=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target qvylmducli qvylmducli-emu >/dev/null
program="$build/cli/qvylmducli"
emulated="$build/cli/qvylmducli-emu"

if [ "$#" -gt 0 ]; then
  if [ -n "${QVYLM_EMU_MACHINE:-}" ]; then
    exec "$emulated" "$@"
  fi
  exec "$program" "$@"
fi

archive="$PWD/KRUReport-demo.zip"
locks="$(mktemp -d)"
trap 'rm -rf "$locks"' EXIT
export QVYLM_EMU_MACHINE=demo KVLXE_LOCK_FILES_DIR="$locks/"
"$emulated" -kru -f "$archive" -v
echo
status=0
"$emulated" -val -f "$archive" -v || status=$?
if [ "$status" -ne 0 ]; then
  echo "The archive did not validate (status $status)." >&2
  exit "$status"
fi
cat <<TEXT

The KRU report archive of the emulated demo server is
  $archive
To open its viewer page, unpack the archive and open KRUReport.htm in a web browser:
  unzip -o "$archive" -d KRUReport-demo && xdg-open KRUReport-demo/KRUReport.htm
TEXT
