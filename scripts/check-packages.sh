#!/usr/bin/env bash
# Checks the packages that scripts/package.sh made:
#   - lintian reports no error on the .deb (its warnings and notes are shown);
#   - the .deb unpacked with dpkg-deb -x, and the .tar.gz unpacked with tar,
#     each convert their own copy of the example with their own program,
#     giving examples/station.csv byte for byte, and hold the manual page;
#   - the .tar.gz holds exactly the tree that `cmake --install --strip` makes;
#   - the Windows .zip, when there is one, holds gsi2csv.exe with its version
#     resource, README.txt (the Windows users' one, plain ASCII), LICENSE.txt
#     and CHANGELOG.txt with CR LF line ends, and the example
#     (scripts/wine-tests.sh runs it under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

missing=()
command -v lintian >/dev/null || missing+=(lintian)
command -v dpkg-deb >/dev/null || missing+=(dpkg)
require_packages "${missing[@]}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb=$(ls build/packages/gsi2csv_"$version"-*.deb)
tgz=$(ls build/packages/gsi2csv-"$version"-linux-*.tar.gz)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# lintian: no error. Its tags are shown with their letter (E, W, I, O for an
# override) and counted.
lintian --display-info --show-overrides "$deb" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log"
  echo "lintian reports errors on $deb" >&2
  exit 1
}
grep -E '^[EWIO]: ' "$work/lintian.log" || true
count() { grep -c "^$1: " "$work/lintian.log" || true; }
echo "==> lintian: $(count E) errors, $(count W) warnings, $(count I) notes, $(count O) overridden"

# converts ROOT PROGRAM EXAMPLES: the program and the example of one
# unpacked package convert the example as the README's "A first conversion" does.
converts() {
  local run=$work/run-$1
  mkdir "$run"
  cp "$3/station.gsi" "$run/"
  (cd "$run" && printf 'station.gsi\nstation.csv\n' | "$2" >/dev/null)
  cmp "$run/station.csv" examples/station.csv
  cmp "$3/station.csv" examples/station.csv
}

mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
converts deb "$work/deb/usr/bin/gsi2csv" "$work/deb/usr/share/doc/gsi2csv/examples"
[ -f "$work/deb/usr/share/man/man1/gsi2csv.1.gz" ]
echo "==> .deb converts the example"

mkdir "$work/tgz"
tar -xzf "$tgz" -C "$work/tgz"
tree=$(ls -d "$work"/tgz/gsi2csv-*)
converts tgz "$tree/bin/gsi2csv" "$tree/share/doc/gsi2csv/examples"
[ -f "$tree/share/man/man1/gsi2csv.1" ]
cmake --install build --prefix "$work/installed" --strip >/dev/null
diff -r "$work/installed" "$tree"
echo "==> .tar.gz converts the example, is the install tree"

zip=$(ls "$PWD"/build-win/packages/gsi2csv-"$version"-windows-x86_64.zip 2>/dev/null || true)
if [ -z "$zip" ]; then
  if command -v x86_64-w64-mingw32-g++ >/dev/null; then
    echo "the Windows zip is missing: run scripts/package.sh" >&2
    exit 1
  fi
  echo "==> Windows zip skipped: not installed: x86_64-w64-mingw32-g++ (g++-mingw-w64-x86-64)"
  exit 0
fi
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
folder=$work/zip/gsi2csv-$version-windows-x86_64
(cd "$folder" && find . -type f | sort) >"$work/zip.list"
printf '%s\n' ./CHANGELOG.txt ./LICENSE.txt ./MANUAL.txt ./README.txt ./examples/station.csv ./examples/station.gsi \
  ./gsi2csv.exe | diff - "$work/zip.list"
for pair in README.txt:packaging/windows/README.txt LICENSE.txt:LICENSE CHANGELOG.txt:CHANGELOG.md; do
  text=${pair%:*}
  if grep -q -v $'\r$' "$folder/$text"; then
    echo "$text in $zip has a line without CR LF" >&2
    exit 1
  fi
  tr -d '\r' <"$folder/$text" | cmp - "${pair#*:}"
done
# MANUAL.txt is the manual page as Notepad shows it: CR LF, at most 100
# columns, the WINDOWS section first after the synopsis, nothing of apt or sudo.
manual=$folder/MANUAL.txt
if grep -q -v $'\r$' "$manual"; then
  echo "MANUAL.txt in $zip has a line without CR LF" >&2
  exit 1
fi
plain_manual=$(tr -d '\r' <"$manual")
if awk 'length($0) > 100 { found = 1 } END { exit !found }' <<<"$plain_manual"; then
  echo "MANUAL.txt in $zip has a line wider than 100 columns" >&2
  exit 1
fi
if grep -q -w -E 'apt|apt-get|sudo' <<<"$plain_manual"; then
  echo "MANUAL.txt in $zip tells of apt or sudo" >&2
  exit 1
fi
headings=$(grep -E '^(NAME|SYNOPSIS|WINDOWS|DESCRIPTION|DIAGNOSTICS)$' <<<"$plain_manual" | tr '\n' ' ')
if [ "$headings" != "NAME SYNOPSIS WINDOWS DESCRIPTION DIAGNOSTICS " ]; then
  echo "MANUAL.txt in $zip has its sections in the order: $headings" >&2
  exit 1
fi
grep -q -E '^ +6416 ' <<<"$plain_manual"
# Notepad and any console show plain ASCII the same in every code page.
if LC_ALL=C grep -q -n '[^[:print:][:space:]]' "$folder/README.txt"; then
  echo "README.txt in $zip is not plain ASCII text" >&2
  exit 1
fi
cmp "$folder/examples/station.gsi" examples/station.gsi
cmp "$folder/examples/station.csv" examples/station.csv
# The version resource's strings, as Windows shows them in the Properties.
resource() { strings -el "$folder/gsi2csv.exe" | grep -A1 -x "$1" | tail -1; }
for field in "ProductName gsi2csv" "ProductVersion $version" "FileVersion $version"; do
  set -- $field
  if [ "$(resource "$1")" != "$2" ]; then
    echo "gsi2csv.exe's version resource has $1 '$(resource "$1")', not '$2'" >&2
    exit 1
  fi
done
echo "==> .zip holds its files, CR LF texts, version $version"
