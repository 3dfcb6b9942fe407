#!/bin/sh
# CPU seconds per second of real time the game spends on a screen it idles on (the main menu
# after its intro), offscreen or in a window of its own Xvfb, read from /proc after a warm-up.
# Several programs given are run side by side, so a loaded machine weighs on each alike.
# usage: tools/idle-cpu.sh offscreen|xvfb WARM_SECONDS MEASURE_SECONDS build/carrom [other/carrom...]
set -u
mode=$1 warm=$2 measure=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
run_one() {  # program index
  data="$work/data$2"
  if [ "$mode" = xvfb ]; then
    display=":$((300 + $2 + $$ % 500))"
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$1" --data-dir "$data" >/dev/null 2>&1 &
  else
    SDL_AUDIODRIVER=dummy "$1" --offscreen --data-dir "$data" >/dev/null 2>&1 &
  fi
  game=$!
  sleep "$warm"
  before=$(cpu_ticks $game)
  sleep "$measure"
  after=$(cpu_ticks $game)
  kill $game
  wait $game 2>/dev/null
  [ "$mode" = xvfb ] && kill $xvfb
  awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$measure" -v p="$1" -v m="$mode" \
    'BEGIN { printf "%-9s %-40s %.3f CPU s/s\n", m, p, (a - b) / t / s }'
}
i=0
for program in "$@"; do
  run_one "$program" $i &
  i=$((i + 1))
done
wait
