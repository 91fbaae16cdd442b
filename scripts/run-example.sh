#!/usr/bin/env bash
# Builds the program if needed and converts the bundled example GSI file,
# answering its two questions through a pipe, in build/example/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/gsi2csv ]; then
  cmake -S . -B build -G Ninja -DGSI2CSV_TESTS=OFF >/dev/null
fi
cmake --build build --target gsi2csv >/dev/null
mkdir -p build/example
cp examples/station.gsi build/example/
cd build/example
printf 'station.gsi\nstation.csv\n' | ../gsi2csv
echo "--- station.csv:"
cat station.csv
