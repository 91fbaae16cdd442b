#!/usr/bin/env bash
# A manual check, not run by CI: converts very large GSI files with the
# built program in a temporary directory, checks the report (line count,
# size, first and last line) and prints the peak resident memory of each
# run next to that of a 1000-line run, which it must not exceed by more
# than 2 MiB: the program's memory does not grow with its input.
#
#   scripts/huge-file-check.sh               10 million lines, then one line of 100 MB
#   scripts/huge-file-check.sh lines N       N lines
#   scripts/huge-file-check.sh longline      one GSI line of 100 MB, then a normal one: refused
#   scripts/huge-file-check.sh over4gib      38 million lines: a GSI file over 4 GiB
#                                            (needs about 10 GB free in $TMPDIR)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x /usr/bin/time ] || {
  echo "needs GNU time: apt-get install time" >&2
  exit 1
}
root=$(pwd)
program="$root/build/gsi2csv"
if [ ! -x "$program" ]; then
  source scripts/common.sh
  prefer_ninja
  [ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
  cmake --build --preset default --target gsi2csv
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/gsi2csv-huge.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Line i of a generated file: all its fields differ from line to line.
generate() { # lines
  awk -v lines="$1" 'BEGIN {
    for (i = 1; i <= lines; i++)
      printf "110001+%08d 21.324+%08d 22.324+09000000 31..00+%08d 51..1.+00000000 87..10+0000%04d 88..10+00001450 \r\n",
        i % 100000000, i % 36000000, i % 100000000, i % 10000
  }'
}

# The report line that line i of generate gives, without its CR LF.
expectedLine() { # i
  awk -v i="$1" 'function field(value, decimals, width,   text) {
      text = sprintf("%." decimals "f", value)
      sub(/^0\./, ".", text)
      return sprintf("%" width "s", text)
    }
    BEGIN {
      printf "    %08d,%s,%s,%s,%s", i % 100000000, field((i % 36000000) / 100000, 5, 12),
        field(90, 5, 12), field((i % 100000000) / 1000, 3, 9), field((i % 10000) / 1000, 3, 9)
    }'
}

# Runs the program on in.gsi; prints its peak resident memory in KiB, as
# GNU time reads it from the finished process.
convert() {
  rm -f scratch out.csv
  printf 'in.gsi\nout.csv\n' | /usr/bin/time -f %M -o peak "$program" >/dev/null ||
    fail "conversion failed"
  cat peak
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

checkReport() { # lines, first index, last index
  local lines=$1
  [ "$(stat -c %s out.csv)" -eq $((60 * lines)) ] || fail "report is not $lines lines of 60 bytes"
  [ "$(wc -l <out.csv)" -eq "$lines" ] || fail "report does not have $lines lines"
  [ "$(head -n 1 out.csv)" = "$(expectedLine "$2")"$'\r' ] || fail "first line: $(head -n 1 out.csv)"
  [ "$(tail -n 1 out.csv)" = "$(expectedLine "$3")"$'\r' ] || fail "last line: $(tail -n 1 out.csv)"
  [ "$(wc -l <scratch)" -eq "$lines" ] || fail "scratch is not $lines records"
}

generate 1000 >in.gsi
baseline=$(convert)
checkReport 1000 1 1000
echo "1000 lines: peak resident memory ${baseline} KiB"

checkMemory() { # what, peak
  echo "$1: peak resident memory $2 KiB (1000 lines: ${baseline} KiB)"
  [ "$2" -le $((baseline + 2048)) ] || fail "memory grew with the input"
}

runLines() { # lines
  echo "generating $1 lines..."
  generate "$1" >in.gsi
  echo "GSI file: $(stat -c %s in.gsi) bytes; converting..."
  local peak
  peak=$(convert)
  checkReport "$1" 1 "$1"
  checkMemory "$1 lines" "$peak"
}

# A line longer than a line may be is refused at its line, with the memory
# of any other run: it is never held whole.
runLongLine() {
  echo "generating one line of 100 MB..."
  {
    generate 1 | tr -d '\r\n'
    head -c 100000000 /dev/zero | tr '\0' 'x'
    printf '\r\n'
    generate 2 | tail -n 1
  } >in.gsi
  rm -f scratch out.csv
  if printf 'in.gsi\nout.csv\n' | /usr/bin/time -f %M -o peak "$program" >/dev/null 2>err.txt; then
    fail "a line of 100 MB was converted"
  fi
  grep -q 'GSI line 1 is longer than 65,536 bytes' err.txt || fail "the long line's words: $(cat err.txt)"
  [ "$(stat -c %s out.csv)" -eq 0 ] || fail "the report holds lines"
  checkMemory "one line of 100 MB" "$(tail -n 1 peak)"
}

case "${1:-all}" in
all)
  runLines 10000000
  runLongLine
  ;;
lines) runLines "${2:?lines needs a count}" ;;
longline) runLongLine ;;
over4gib) runLines 38000000 ;;
*) fail "unknown mode $1" ;;
esac
echo "huge-file check passed"
