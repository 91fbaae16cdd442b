#!/usr/bin/env bash
# Builds the program if needed (the default preset, in build/) and converts
# the bundled example GSI file, answering its two questions through a pipe,
# in build/example/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
require_packages "${missing[@]}"
prefer_ninja
if [ ! -f build/CMakeCache.txt ]; then
  cmake --preset default >/dev/null
fi
cmake --build --preset default --target gsi2csv >/dev/null

mkdir -p build/example
cp examples/station.gsi build/example/
cd build/example
printf 'station.gsi\nstation.csv\n' | ../gsi2csv
echo "--- build/example/station.csv:"
cat station.csv
