#!/usr/bin/env bash
# The test command. Installs what is missing (see scripts/common.sh), then
# runs, one stage after the other:
#   - the unit, end-to-end and document tests in a normal build (build/),
#     the plan among them drawn by headless Chromium;
#   - the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#     (build-sanitize/);
#   - the packages (scripts/package.sh) and their checks: lintian, the
#     unpacked .deb and .tar.gz converting the example, the zip's contents
#     (scripts/check-packages.sh);
#   - when mingw-w64 and Wine are installed, the Windows build and its zip
#     under Wine (scripts/wine-tests.sh);
#   - a bounded smoke run of each libFuzzer target (build-fuzz/).
# Each stage prints one line; the full output of a stage is shown only when
# it fails. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the number
# of jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# libFuzzer's runtime, wherever this clang keeps it (its version's own
# folder, or one folder per target).
fuzzer_runtime_present() {
  local directory
  directory=$(clang++ -print-runtime-dir 2>/dev/null) || return 1
  [ -f "$directory/libclang_rt.fuzzer-$(uname -m).a" ] || [ -f "$directory/libclang_rt.fuzzer.a" ]
}

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v g++ >/dev/null || missing+=(g++)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
if ! command -v clang++ >/dev/null; then
  missing+=(clang libclang-rt-dev)
elif ! fuzzer_runtime_present; then
  missing+=("libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev")
fi
command -v groff >/dev/null || missing+=(groff-base)
command -v mandoc >/dev/null || missing+=(mandoc)
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v lintian >/dev/null || missing+=(lintian)
require_packages "${missing[@]}"
# The browser in which a test looks at the plan as a person would. Where it
# cannot be installed, that test says it is skipped and everything else runs.
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  (require_packages chromium) || echo "chromium not installed: the plan's browser test is skipped"
fi
prefer_ninja
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
started=$SECONDS

# stage LABEL COMMAND...: runs the command with its output in a log and
# prints one line: the label, the time, and what the log sums up (the count
# of tests that ctest ran and skipped, and the lines a script begins with
# "==> "). When the command fails, it prints the whole log and stops.
stage() {
  local label=$1
  shift
  local log=$logs/stage.log start=$SECONDS
  if ! "$@" >"$log" 2>&1; then
    printf '%-40s FAILED after %d s; its output:\n' "$label" $((SECONDS - start))
    cat "$log"
    exit 1
  fi
  local note
  note=$({
    sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)/\1 tests passed/p' "$log"
    sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/skipped: \1/p' "$log"
    sed -n 's/^==> //p' "$log"
  } | paste -sd ';' - | sed 's/;/; /g' || true)
  printf '%-40s ok %4d s  %s\n' "$label" $((SECONDS - start)) "$note"
  local passed
  passed=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)/\1/p' "$log" | tail -n 1)
  tests_passed=$((tests_passed + ${passed:-0}))
}
tests_passed=0

# build PRESET [CMAKE OPTION...]: configures and builds one preset.
build() {
  cmake --preset "$1" "${@:2}" && cmake --build --preset "$1"
}

# Every build of the test command treats a warning as an error.
export GSI2CSV_WERROR=ON
stage "build" build default -DGSI2CSV_TESTS=ON -DGSI2CSV_WERROR=ON
stage "tests" ctest --preset default

stage "build with sanitizers" build sanitize -DGSI2CSV_WERROR=ON
stage "tests with sanitizers" ctest --preset sanitize

stage "packages" bash scripts/package.sh
stage "package checks" bash scripts/check-packages.sh

# Says "Windows tests skipped: ..." when mingw-w64 or Wine is missing.
stage "Windows build and zip under Wine" bash scripts/wine-tests.sh

# Each fuzz target for a fixed number of inputs from its seeds (fuzz/README.md
# has the long run). What a run adds to the corpus goes to a temporary
# directory, so the committed seeds stay as they are; a finding stays in
# build-fuzz/ as crash-<hash>.
stage "build of the fuzz targets" build fuzz -DGSI2CSV_WERROR=ON
fuzz() { # target
  local work
  work=$(mktemp -d -p "$logs")
  "build-fuzz/fuzz/fuzz_$1" "$work" "fuzz/corpus/$1" -runs=20000 -seed=1 -max_len=4096 -timeout=10 \
    -artifact_prefix=build-fuzz/
}
for target in free_format_reader decimal_field conversion; do
  stage "fuzz_$target: 20000 inputs" fuzz "$target"
done

echo "all stages passed in $((SECONDS - started)) s"
# The closing line that counts for a reader of this output: every test that
# ctest ran in the two builds (the Wine and fuzz stages count apart).
echo "ctest: $tests_passed passed, 0 failed"
