#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 (the windows preset, in
# build-win/) and, under Wine, in a fresh Wine prefix that is removed
# afterwards: runs the end-to-end tests that need no terminal against it (the
# wine-tests preset, in build-wine-tests/), then unpacks the Windows zip and
# converts the example with the program from the zip, also as its README.txt
# shows, through cmd with answers from a file. Without mingw-w64 or
# Wine it says so and succeeds, so that the rest of the suite stands on its
# own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
prefer_ninja

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

missing=()
command -v x86_64-w64-mingw32-g++ >/dev/null || missing+=("x86_64-w64-mingw32-g++ (g++-mingw-w64-x86-64)")
[ -x "$WINE" ] || missing+=("$WINE (wine64)")
[ -x "$WINESERVER" ] || missing+=("$WINESERVER (wine64)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "==> Windows tests skipped: not installed: ${missing[*]}"
  exit 0
fi

cmake --preset windows -DGSI2CSV_WERROR="${GSI2CSV_WERROR:-OFF}" >/dev/null
cmake --build --preset windows --target gsi2csv math_trap_probe file_holder pipe_feeder
cpack --preset windows >/dev/null
cmake --preset wine-tests -DGSI2CSV_WINE="$WINE" >/dev/null
cmake --build --preset wine-tests

prefix=$(mktemp -d)
unpacked=$(mktemp -d)
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  rm -rf "$prefix" "$unpacked"
}
trap finish EXIT

# The prefix's first start takes seconds: make it once, and keep its server
# (and the services it started) running until the last test has run.
"$WINESERVER" -p >/dev/null 2>&1
"$WINE" wineboot -i >/dev/null 2>&1
results=$unpacked/results.log
build-wine-tests/tests/wine_end_to_end_test | tee "$results"

# The zip as a user unpacks it: its own program converts its own example.
zip=$(ls "$PWD"/build-win/packages/gsi2csv-*-windows-x86_64.zip)
(cd "$unpacked" && cmake -E tar xf "$zip")
folder=$(ls -d "$unpacked"/gsi2csv-*-windows-x86_64)
mkdir "$unpacked/run"
cp "$folder/examples/station.gsi" "$unpacked/run/"
(cd "$unpacked/run" && printf 'station.gsi\nstation.csv\n' | "$WINE" "$folder/gsi2csv.exe" >/dev/null)
cmp "$unpacked/run/station.csv" examples/station.csv
# README.txt's answers file, saved as Notepad saves it (CR LF, and none after
# the last line), and its cmd command, run in the unpacked folder.
readme=$(tr -d '\r' <"$folder/README.txt")
grep -q -E '^ +gsi2csv\.exe < answers\.txt +\(cmd\)$' <<<"$readme"
awk '/example answers\.txt:$/ { found = 1; next }
     found && /^ +[^ ]/ { sub(/^ +/, ""); lines[++n] = $0; next }
     found && n > 0 { exit }
     END { for (i = 1; i <= n; ++i) printf "%s%s", lines[i], (i < n ? "\r\n" : "") }' \
  <<<"$readme" >"$folder/answers.txt"
(cd "$folder" && "$WINE" cmd /c 'gsi2csv.exe < answers.txt' >/dev/null)
cmp "$folder/station.csv" examples/station.csv
# Its unattended form: the names as arguments and an empty input.
grep -q -E '^ +gsi2csv\.exe station\.gsi station\.csv < nul$' <<<"$readme"
rm "$folder/station.csv"
(cd "$folder" && cp examples/station.gsi . && "$WINE" cmd /c 'gsi2csv.exe station.gsi station.csv < nul' >/dev/null)
cmp "$folder/station.csv" examples/station.csv
echo "==> $(grep -c '^\[       OK \]' "$results") Wine tests passed, and the zip's gsi2csv.exe converts the example, also as its README.txt shows"
