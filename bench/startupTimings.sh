#!/bin/sh
# Start-up figures, median of N fresh starts (default 10) of the game offscreen, each on an
# empty data folder: to the first frame on screen, to the game scene active, the longest
# loading frame, the first frame after the change and the background build.
# usage: bench/startupTimings.sh build/carrom [N] [extra game flags...]
set -u
carrom=$1
runs=${2:-10}
shift; [ $# -gt 0 ] && shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
  rm -rf "$work/data"
  SDL_AUDIODRIVER=dummy "$carrom" --offscreen --mute --timings --frames 400 \
    --data-dir "$work/data" "$@" 2>/dev/null >>"$work/figures"
  i=$((i + 1))
done
# Each figure's label is the text before its number; the median of each over the runs.
sed -n 's/^\(.*[^ ]\)  *\([0-9.][0-9.]*\) ms.*/\1|\2/p' "$work/figures" |
  sort -t'|' -k1,1 -k2,2n |
  awk -F'|' -v n="$runs" '
    $1 != label { if (label != "") print label; label = $1; count = 0 }
    { count++; if (count == int((n + 1) / 2)) printf "%-36s median %8.1f ms", $1, $2 }
    END { print "" }' | sed '/^$/d;s/ms\(.*\)$/ms/'
echo "($runs starts)"
