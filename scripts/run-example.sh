#!/usr/bin/env bash
# Builds the program if needed and converts the bundled example GSI file,
# answering its two questions through a pipe, in build/example/.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ ! -f build/CMakeCache.txt ]; then
  generator=()
  if command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S . -B build "${generator[@]}" -DGSI2CSV_TESTS=OFF >/dev/null
fi
cmake --build build --target gsi2csv >/dev/null

mkdir -p build/example
cp examples/station.gsi build/example/
cd build/example
printf 'station.gsi\nstation.csv\n' | ../gsi2csv
echo "--- build/example/station.csv:"
cat station.csv
