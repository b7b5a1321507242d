#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   scripts/deps.sh build   what building the program and the emulated server needs;
#   scripts/deps.sh         that and what the tests need besides (the test command's call).
set -euo pipefail

build_packages=(cmake ninja-build g++ make pkg-config zlib1g-dev libminizip-dev nlohmann-json3-dev ccache)
test_packages=(googletest libgtest-dev libgmock-dev unzip python3 libxml2-utils nodejs sg3-utils sdparm hdparm clang
               libclang-rt-14-dev chromium)

packages=("${build_packages[@]}")
[ "${1:-all}" = build ] || packages+=("${test_packages[@]}")

# One query for the lot: a second run finds everything installed at once.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | grep ' install ok installed$' || true)"
missing=()
for p in "${packages[@]}"; do
  grep -q "^$p " <<<"$installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ] || [ "${QV_APT_UPDATE:-0}" = 1 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi
