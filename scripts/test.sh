#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once under AddressSanitizer and UndefinedBehaviorSanitizer; then,
# when mingw-w64 and Wine are installed, the Windows build under Wine; last,
# a bounded smoke run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v g++ >/dev/null || missing+=(g++)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
command -v clang++ >/dev/null || missing+=(clang)
compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
  missing+=(libclang-rt-14-dev)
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

# Each fuzz target for a fixed number of inputs from its seeds (fuzz/README.md
# has the long run). What a run adds to the corpus goes to a temporary
# directory, so the committed seeds stay as they are; a finding stays in
# build-fuzz/ as crash-<hash>.
build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DGSI2CSV_FUZZ=ON -DGSI2CSV_TESTS=OFF
for target in free_format_reader convert_number fixed_field conversion; do
  work=$(mktemp -d)
  if ! "build-fuzz/fuzz/fuzz_$target" "$work" "fuzz/corpus/$target" -runs=20000 -seed=1 \
    -max_len=4096 -timeout=10 -artifact_prefix=build-fuzz/ 2>"$work.log"; then
    cat "$work.log"
    exit 1
  fi
  echo "fuzz_$target: 20000 inputs, no finding"
  rm -rf "$work" "$work.log"
done
