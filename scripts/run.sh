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
"$root/scripts/deps.sh"
# Compiler cache hits across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/release"
# The emulated program lives beside the tests, so they are configured too; only the two
# programs are built.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=ON >/dev/null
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
