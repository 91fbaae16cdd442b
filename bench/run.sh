#!/usr/bin/env bash
# Benchmarks of the whole program against the I/O floor. Builds a Release
# tree with the benchmarks in build-bench (the bench preset), then, in a
# temporary directory, for three GSI files (bench/generate_gsi.cpp): a
# realistic GSI-8 and GSI-16 file of the same observations, and the friendly
# GSI-8 file of plain lines:
#
#   bench/run.sh [LINES] [PAIRS]   wall time: program and floor in turns
#                                  (A B A B ...) after one warm-up pair, for
#                                  each file; the medians, the median of the
#                                  pair ratios, lines per second, peak
#                                  resident memory for LINES and for 1000
#                                  lines, and the start-up of a one-line run
#                                  against a C program that opens and closes
#                                  three files
#   bench/run.sh --instructions [LINES]
#                                  user-space instructions per GSI line under
#                                  callgrind, for each file: (count for LINES
#                                  - count for 1) / (LINES - 1)
#   bench/run.sh --profile [LINES] where those instructions go: each file's
#                                  functions by their own (exclusive)
#                                  instructions under callgrind, per line
#   bench/run.sh --stages [LINES]  the instructions per GSI line of the
#                                  stages of a conversion: each function's
#                                  own instructions summed by its name into
#                                  the stage it serves
#   bench/run.sh --tables [LINES] [PAIRS]
#                                  wall time with both survey tables
#                                  (--observations, --points) against the
#                                  same run without them, in turns, on the
#                                  realistic files: the medians and the
#                                  median of the pair ratios
#   bench/run.sh --micro           the Google Benchmark micro-benchmarks
#   bench/run.sh --plan [POINTS]   the time to write the plan of a survey of
#                                  POINTS points (default 100000), and the
#                                  plan itself as plan.svg in build-bench
#   bench/run.sh --batch [FILES] [LINES] [PAIRS]
#                                  a batch of FILES realistic GSI-8 files of
#                                  LINES lines each (default 100 of 1000) in
#                                  one run against FILES single runs of the
#                                  same files, in turns after a warm-up pair:
#                                  the medians and the median pair ratio
#
# Figures only: nothing here passes or fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
source "$root/scripts/common.sh"
prefer_ninja
# The bench preset: Release, with the benchmarks, in build-bench/.
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench >/dev/null)
program=$build/gsi2csv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The benchmark's files, and the generator's options for each: the
# realistic files of both layouts (units 0, 6 and 8, signs, lines without
# their last blank, ids with letters, station and code lines), and the
# friendly GSI-8 file whose every line is the same plain observation.
layouts=(gsi8 gsi16 friendly)
declare -A layout_option=([gsi8]="--realistic" [gsi16]="--gsi16 --realistic" [friendly]="")
declare -A layout_name=([gsi8]="realistic GSI-8" [gsi16]="realistic GSI-16" [friendly]="friendly GSI-8")

# A GSI file of $1 lines as $2, in layout $3 (default gsi8), with the
# dialogue's answers in $2.answers.
prepare() {
  "$build/bench/generate_gsi" ${layout_option[${3:-friendly}]} "$1" "$2.gsi"
  printf '%s\n%s\n' "$2.gsi" "$2.csv" >"$2.answers"
}

# Runs a command with stdin from $1; prints wall seconds and peak KiB.
timed() {
  local input=$1
  shift
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/rss" "$@" <"$input" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }') $(cat "$work/rss")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Pairs of A and B in turns, the first pair a warm-up; prints per pair
# "wallA wallB rssA rssB".
pairs() { # count, inputA, commandA (string), inputB, commandB (string)
  local count=$1 inputA=$2 commandA=$3 inputB=$4 commandB=$5
  for ((pair = 0; pair <= count; pair++)); do
    read -r wallA rssA < <(timed "$inputA" $commandA)
    read -r wallB rssB < <(timed "$inputB" $commandB)
    ((pair > 0)) && echo "$wallA $wallB $rssA $rssB"
  done
  return 0
}

report() { # label A, label B, lines, pair file
  local file=$4
  local a b ratio
  a=$(cut -d' ' -f1 "$file" | median)
  b=$(cut -d' ' -f2 "$file" | median)
  ratio=$(awk '{ print $1 / $2 }' "$file" | median)
  printf '%-28s median %.4f s\n' "$1" "$a"
  printf '%-28s median %.4f s\n' "$2" "$b"
  printf '%-28s %.2f (median of %d pairs)\n' "ratio" "$ratio" "$(wc -l <"$file")"
  [ "$3" -gt 1 ] && printf '%-28s %.0f\n' "lines per second" "$(awk -v n="$3" -v t="$a" 'BEGIN { print n / t }')"
  printf '%-28s %s KiB\n' "peak resident memory" "$(cut -d' ' -f3 "$file" | sort -n | tail -1)"
}

case "${1:-}" in
--micro)
  exec "$build/bench/micro_benchmark"
  ;;
--plan)
  exec "$build/bench/plan_benchmark" "${2:-100000}" 7 "$build/plan.svg"
  ;;
--batch)
  files=${2:-100}
  lines=${3:-1000}
  count=${4:-7}
  echo "machine: $(nproc) cores; $files files of $lines lines; $count pairs after a warm-up"
  mkdir -p batch
  for ((file = 1; file <= files; file++)); do
    "$build/bench/generate_gsi" --realistic "$lines" "batch/job$file.gsi"
  done
  # Both as a script of their own, so that each pays one shell's start.
  printf '%q --batch batch/*.gsi\n' "$program" >batch.sh
  printf 'for f in batch/*.gsi; do %q "$f" "${f%%.gsi}.csv"; done\n' "$program" >singles.sh
  pairs "$count" /dev/null "bash batch.sh" /dev/null "bash singles.sh" >batch.pairs
  report "batch of $files files" "$files single runs" 1 batch.pairs
  ;;
--instructions)
  lines=${2:-100000}
  count() {
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$work/cg.$1" "$program" \
      <"$1.answers" >/dev/null 2>"$work/cg.$1.log"
    awk '/^(summary|totals):/ { print $2; exit }' "$work/cg.$1"
  }
  for layout in "${layouts[@]}"; do
    prepare "$lines" "many-$layout" "$layout"
    prepare 1 "one-$layout" "$layout"
    many=$(count "many-$layout")
    one=$(count "one-$layout")
    echo "${layout_name[$layout]}: instructions, $lines lines: $many; 1 line: $one"
    awk -v a="$many" -v b="$one" -v n="$lines" -v name="${layout_name[$layout]}" \
      'BEGIN { printf "%s: instructions per GSI line: %.1f\n", name, (a - b) / (n - 1) }'
  done
  ;;
--profile)
  lines=${2:-100000}
  for layout in "${layouts[@]}"; do
    prepare "$lines" "many-$layout" "$layout"
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$work/cg.$layout" "$program" \
      <"many-$layout.answers" >/dev/null 2>"$work/cg.$layout.log"
    echo "${layout_name[$layout]}, $lines lines: own instructions per GSI line of the functions"
    echo "that make 99 % of the run's (callgrind_annotate's count over $lines)"
    # callgrind_annotate gives each function as its count with thousands
    # separators, its share in parentheses, then file:function [object].
    callgrind_annotate --threshold=99 "$work/cg.$layout" |
      awk -v n="$lines" '$1 ~ /^[0-9][0-9,]*$/ && $0 ~ /%\)/ && $0 !~ /PROGRAM TOTALS/ {
        count = $1; gsub(",", "", count)
        name = $0; sub(/^[^)]*\) +/, "", name); sub(/ \[[^]]*\]$/, "", name); sub(/^[^:]*:/, "", name)
        printf "%8.1f  %s\n", count / n, name }'
    echo
  done
  ;;
--stages)
  lines=${2:-100000}
  for layout in "${layouts[@]}"; do
    prepare "$lines" "many-$layout" "$layout"
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$work/cg.$layout" "$program" \
      <"many-$layout.answers" >/dev/null 2>"$work/cg.$layout.log"
    echo "${layout_name[$layout]}, $lines lines: instructions per GSI line by stage"
    # Every function's own count, from callgrind_annotate's file:function
    # lines, goes to the stage its name serves; what no name claims (the
    # runtime's records, the platform, the C library) is the writing and
    # reading of scratch and the passes' loops.
    callgrind_annotate --threshold=100 "$work/cg.$layout" |
      awk -v n="$lines" '$1 ~ /^[0-9][0-9,]*$/ && $0 ~ /%\)/ && $0 !~ /PROGRAM TOTALS/ {
        count = $1; gsub(",", "", count)
        name = $0; sub(/^[^)]*\) +/, "", name)
        # The name of the function alone, without the types of its parameters.
        gsub(/\(anonymous namespace\)/, "anonymous", name); sub(/\(.*/, "", name)
        stage = "write and read scratch, the loops: runtime, platform, C library"
        if (name ~ /viewRecord|record_end::|takeWholeRecord|bringMoreOfRecord|skipRestOfRecord/) stage = "read the GSI record and the scratch record"
        else if (name ~ /readLineMeaning|GsiLine|kindOfDigitField|extractLine/) stage = "walk the words and judge the line"
        else if (name ~ /writeScratchRecord|appendPointId|writeFixedTextOfDigitField|Decimals/) stage = "make the scratch record (value texts)"
        else if (name ~ /writeReportLineOfRecord|convert::anonymous::write/) stage = "check the record, the report line"
        sum[stage] += count; total += count }
        END { for (s in sum) printf "%8.1f  %s\n", sum[s] / n, s; printf "%8.1f  total (with start-up)\n", total / n }' |
      sort -k1,1 -rn
    echo
  done
  ;;
--tables)
  lines=${2:-1000000}
  count=${3:-7}
  echo "machine: $(nproc) cores; $lines lines; $count pairs after a warm-up"
  for layout in gsi8 gsi16; do
    echo
    echo "${layout_name[$layout]} file, $lines lines"
    prepare "$lines" "big-$layout" "$layout"
    pairs "$count" "big-$layout.answers" \
      "$program --observations big-$layout.observations.csv --points big-$layout.points.csv" \
      "big-$layout.answers" "$program" >"big-$layout.pairs"
    report "gsi2csv with both tables" "gsi2csv" "$lines" "big-$layout.pairs"
  done
  ;;
*)
  lines=${1:-1000000}
  count=${2:-7}
  echo "machine: $(nproc) cores; $lines lines; $count pairs after a warm-up"
  for layout in "${layouts[@]}"; do
    echo
    echo "${layout_name[$layout]} file, $lines lines"
    prepare "$lines" "big-$layout" "$layout"
    pairs "$count" "big-$layout.answers" "$program" /dev/null \
      "$build/bench/io_floor big-$layout.gsi floor.csv" >"big-$layout.pairs"
    report "gsi2csv" "I/O floor" "$lines" "big-$layout.pairs"
    prepare 1000 "small-$layout" "$layout"
    pairs "$count" "small-$layout.answers" "$program" /dev/null \
      "$build/bench/io_floor small-$layout.gsi floor.csv" >"small-$layout.pairs"
    printf '%-28s %s KiB\n' "peak memory, 1000 lines" "$(cut -d' ' -f3 "small-$layout.pairs" | sort -n | tail -1)"
  done
  echo
  prepare 1 one
  pairs "$count" one.answers "$program" /dev/null "$build/bench/open_close a b c" >one.pairs
  report "start-up, one-line file" "open and close three files" 1 one.pairs
  ;;
esac
