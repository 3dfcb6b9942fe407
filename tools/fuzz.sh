#!/bin/sh
# Fuzzes the parsers of files a user hands the game, each target for SECONDS, side by side:
#   tools/fuzz.sh SECONDS [scriptParser|recordingReader ...]
# Builds the fuzz preset (clang, libFuzzer, ASan + UBSan) first. Each target starts from its seed
# corpus in fuzz/corpus/ (never written to) and grows its own in build-fuzz/corpus/; a crash
# leaves its input in build-fuzz/crashes/ and makes the run exit 1. Prints per target the
# executions, the coverage and the corpus size.
set -eu
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: tools/fuzz.sh SECONDS [TARGET...]" >&2; exit 2; }
seconds=$1
shift
targets=${*:-scriptParser recordingReader}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
mkdir -p build-fuzz/crashes
for t in $targets; do
  mkdir -p "build-fuzz/corpus/$t"
  # The recording reader also starts from a recording the game wrote; scripts from the tests'.
  case $t in
    scriptParser) seeds="fuzz/corpus/script tests/e2e" ;;
    recordingReader) seeds="fuzz/corpus/recording" ;;
    *) echo "tools/fuzz.sh: unknown target '$t'" >&2; exit 2 ;;
  esac
  # shellcheck disable=SC2086
  "build-fuzz/fuzz-$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="build-fuzz/crashes/$t-" \
    "build-fuzz/corpus/$t" $seeds >"build-fuzz/$t.log" 2>&1 &
  echo "$t $!" >>build-fuzz/running.$$
done

status=0
while read -r t pid; do
  if wait "$pid"; then result=ok; else result=CRASH; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$t.log")
  cov=$(grep -o 'cov: [0-9]*' "build-fuzz/$t.log" | tail -n 1 | cut -d' ' -f2)
  files=$(ls "build-fuzz/corpus/$t" | wc -l)
  echo "fuzz $t: $result, ${seconds} s, ${runs:-0} executions, coverage ${cov:-0} edges, corpus $files inputs"
  [ "$result" = ok ] || { tail -n 40 "build-fuzz/$t.log"; ls build-fuzz/crashes/; }
done <build-fuzz/running.$$
rm -f build-fuzz/running.$$
exit $status
