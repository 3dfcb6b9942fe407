#!/bin/sh
# Pocketing, striker-foul and rest-time rates of seeded random shots in each mode, for one or
# more carrom-sim builds side by side: a change to the physics keeps them within the spread
# over the seeds (in brackets: the lowest and highest seed). Also shots per second and the
# real-time factor (wall clock: compare builds in the same run). Seeds are 1000, 2000, ...: each
# shot's own seed counts up from its run's, so close seeds would replay the same shots.
# usage: tools/physics-rates.sh SHOTS_PER_SEED SEEDS build-a/carrom-sim [build-b/carrom-sim...]
set -u
shots=$1 seeds=$2
shift 2
printf '%-10s %-22s %10s %10s %10s %9s %8s\n' mode build pocketed fouls "rest s/shot" "shots/s" "x real"
for mode in classic challenge timetrial practice; do
  for sim in "$@"; do
    pocketed="" fouls="" rest="" total_p=0 total_f=0 total_r=0 total_w=0 total_s=0
    seed=1
    while [ "$seed" -le "$seeds" ]; do
      out=$("$sim" --shots "$shots" --mode "$mode" --seed "$((seed * 1000))" --quiet)
      p=$(echo "$out" | sed -n 's/.* \([0-9]*\) pieces pocketed, \([0-9]*\) striker fouls.*/\1/p')
      f=$(echo "$out" | sed -n 's/.* \([0-9]*\) pieces pocketed, \([0-9]*\) striker fouls.*/\2/p')
      r=$(echo "$out" | sed -n 's/^\([0-9.]*\) game seconds rolled in \([0-9.]*\) s.*/\1/p')
      w=$(echo "$out" | sed -n 's/^\([0-9.]*\) game seconds rolled in \([0-9.]*\) s.*/\2/p')
      pocketed="$pocketed $p" fouls="$fouls $f"
      total_p=$((total_p + p)) total_f=$((total_f + f))
      total_r=$(echo "$total_r + $r" | bc) total_w=$(echo "$total_w + $w" | bc)
      total_s=$((total_s + shots))
      seed=$((seed + 1))
    done
    range() { echo "$1" | tr ' ' '\n' | sed '/^$/d' | sort -n | sed -n '1p;$p' | paste -sd- -; }
    printf '%-10s %-22s %4d %-5s %4d %-5s %10.3f %9.0f %8.0f\n' "$mode" \
      "$(echo "$sim" | rev | cut -d/ -f1-2 | rev)" "$total_p" "($(range "$pocketed"))" \
      "$total_f" "($(range "$fouls"))" "$(echo "$total_r / $total_s" | bc -l)" \
      "$(echo "$total_s / $total_w" | bc -l)" "$(echo "$total_r / $total_w" | bc -l)"
  done
done
