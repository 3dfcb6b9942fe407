#!/bin/sh
# CPU seconds per second of real time the game spends on a screen it idles on, offscreen,
# headless or in a window of its own Xvfb, read from /proc after a warm-up, and the frames it drew per second
# meanwhile (from --timings), then its peak resident memory so far and what it holds at the
# end (anonymous: heap, driver buffers; file: mapped libraries, the driver's code). The screen
# is the main menu after its intro, or the one a script reaches: the script prints a `state`
# line there and ends in `live`, and the warm-up starts once that line is out (see
# tools/idle-pause.txt). Several programs given are run side by side, so a loaded machine
# weighs on each alike.
# usage: tools/idle-cpu.sh offscreen|xvfb|headless WARM_SECONDS MEASURE_SECONDS [--script FILE]
#          build/carrom [other/carrom...]
set -u
mode=$1 warm=$2 measure=$3
shift 3
script=
if [ "${1:-}" = --script ]; then
  script=$(realpath "$2")
  shift 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
stat_lines() { grep -c 'frames drawn in' "$1"; }
memory() {  # game pid
  awk '/^(VmHWM|RssAnon|RssFile):/ { kb[$1] = $2 }
    END { printf "peak %.0f MB, now %.0f anonymous + %.0f file", kb["VmHWM:"] / 1024,
          kb["RssAnon:"] / 1024, kb["RssFile:"] / 1024 }' "/proc/$1/status"
}
# Waits up to two minutes for the script's state line; false if the game ended first.
reached() {  # game pid, output file
  for _ in $(seq 240); do
    grep -q '^{' "$2" && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}
run_one() {  # program index
  data="$work/data$2" out="$work/out$2"
  flags="--data-dir $data --timings${script:+ --script $script}"
  if [ "$mode" = xvfb ]; then
    display=":$((300 + $2 + $$ % 500))"
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$1" $flags >"$out" 2>&1 &
  else
    SDL_AUDIODRIVER=dummy "$1" --$mode $flags >"$out" 2>&1 &
  fi
  game=$!
  if [ -n "$script" ] && ! reached $game "$out"; then
    echo "$mode $1: the script did not reach its screen:" >&2
    tail -3 "$out" >&2
  else
    sleep "$warm"
    before=$(cpu_ticks $game) seen=$(stat_lines "$out")
    sleep "$measure"
    after=$(cpu_ticks $game) held=$(memory $game)
    # The --timings periods (5 s each) that ended within the measurement.
    frames=$(grep 'frames drawn in' "$out" | sed -n "$((seen + 1)),\$p" |
      awk '{ n += $1; t += $5 } END { if (t > 0) printf "%.1f", n / t; else print "-" }')
    awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$measure" -v p="$1" -v m="$mode" \
      -v f="$frames" -v h="$held" \
      'BEGIN { printf "%-9s %-40s %.3f CPU s/s  %s frames/s  %s\n", m, p, (a - b) / t / s, f, h }'
  fi
  kill $game 2>/dev/null
  wait $game 2>/dev/null
  [ "$mode" = xvfb ] && kill $xvfb
}
i=0
for program in "$@"; do
  run_one "$program" $i &
  i=$((i + 1))
done
wait
