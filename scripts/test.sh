#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once under AddressSanitizer and UndefinedBehaviorSanitizer; then,
# when mingw-w64 and Wine are installed, the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v g++ >/dev/null || missing+=(g++)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
build() { # directory, extra cmake options...
  local directory=$1
  shift
  # The generator of an existing build directory stays as it was chosen.
  local generator=()
  [ -f "$directory/CMakeCache.txt" ] || generator=(-G Ninja)
  cmake -S . -B "$directory" "${generator[@]}" "$@" >/dev/null
  cmake --build "$directory" -j "$jobs"
}

build build -DGSI2CSV_TESTS=ON
ctest --test-dir build --output-on-failure -j "$jobs"

build build-sanitize -DGSI2CSV_TESTS=ON -DGSI2CSV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Says "Windows tests skipped: ..." when mingw-w64 or Wine is missing.
bash scripts/wine-tests.sh
