#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 and runs the end-to-end
# tests that need no terminal against it under Wine, in a fresh Wine prefix
# that is removed afterwards. Without mingw-w64 or Wine it says so and
# succeeds, so that the rest of the suite stands on its own.
set -euo pipefail
cd "$(dirname "$0")/.."

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

missing=()
command -v x86_64-w64-mingw32-g++ >/dev/null || missing+=("x86_64-w64-mingw32-g++ (g++-mingw-w64-x86-64)")
[ -x "$WINE" ] || missing+=("$WINE (wine64)")
[ -x "$WINESERVER" ] || missing+=("$WINESERVER (wine64)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "Windows tests skipped: not installed: ${missing[*]}"
  exit 0
fi

jobs=$(nproc)
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DGSI2CSV_TESTS=OFF >/dev/null
cmake --build build-win -j "$jobs" --target gsi2csv math_trap_probe file_holder
cmake -S . -B build-wine-tests -G Ninja -DGSI2CSV_TESTS=ON \
  -DGSI2CSV_WINDOWS_PROGRAM="$PWD/build-win/gsi2csv.exe" -DGSI2CSV_WINE="$WINE" >/dev/null
cmake --build build-wine-tests -j "$jobs" --target wine_end_to_end_test

prefix=$(mktemp -d)
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap finish EXIT

# The prefix's first start takes seconds: make it once, and keep its server
# (and the services it started) running until the last test has run.
"$WINESERVER" -p >/dev/null 2>&1
"$WINE" wineboot -i >/dev/null 2>&1
build-wine-tests/tests/wine_end_to_end_test
