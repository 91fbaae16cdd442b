#!/usr/bin/env bash
# Builds the packages of gsi2csv with CPack:
#   build/packages/gsi2csv_<version>-1_amd64.deb        for Debian and Ubuntu
#   build/packages/gsi2csv-<version>-linux-x86_64.tar.gz the same tree, to unpack anywhere
#   build-win/packages/gsi2csv-<version>-windows-x86_64.zip  when mingw-w64 is installed
# and prints each with its size. scripts/check-packages.sh checks them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
# The .deb's dependencies come from dpkg-shlibdeps.
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
require_packages "${missing[@]}"
prefer_ninja

show() { # package file
  echo "==> $(basename "$1") $(($(stat -c %s "$1") / 1024)) KiB"
}

cmake --preset default -DGSI2CSV_WERROR="${GSI2CSV_WERROR:-OFF}" >/dev/null
cmake --build --preset default
rm -f build/packages/gsi2csv*
cpack --preset default >/dev/null
for package in build/packages/gsi2csv*.deb build/packages/gsi2csv*.tar.gz; do show "$package"; done

if ! command -v x86_64-w64-mingw32-g++ >/dev/null; then
  echo "==> Windows zip skipped: not installed: x86_64-w64-mingw32-g++ (g++-mingw-w64-x86-64)"
  exit 0
fi
cmake --preset windows -DGSI2CSV_WERROR="${GSI2CSV_WERROR:-OFF}" >/dev/null
cmake --build --preset windows
rm -f build-win/packages/gsi2csv*
cpack --preset windows >/dev/null
show build-win/packages/gsi2csv*.zip
