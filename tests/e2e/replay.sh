#!/bin/sh
# Records a scripted shot, replays the recording headless on a fresh data folder, and passes
# when the shot moved the pieces and the replay leaves every piece and the striker where the
# recorded run left them.
# usage: replay.sh CARROM RECORD_SCRIPT REPLAY_SCRIPT
set -u
carrom=$1 recordScript=$2 replayScript=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/recorded" "$work/replayed"
export SDL_AUDIODRIVER=dummy
"$carrom" --headless --data-dir "$work/recorded" --record "$work/shot.rec" \
  --script "$recordScript" >"$work/recorded.out" || { echo "FAILED: the recorded run"; exit 1; }
"$carrom" --headless --data-dir "$work/replayed" --replay "$work/shot.rec" \
  --script "$replayScript" >"$work/replayed.out" || { echo "FAILED: the replay"; exit 1; }
# The pieces and the striker of a state line: from "pieces" up to the visible texts.
positions() { sed -n 's/.*\("pieces":.*\),"texts".*/\1/p' "$2" | sed -n "$1"; }
before=$(positions 1p "$work/recorded.out")
recorded=$(positions '$p' "$work/recorded.out")
replayed=$(positions '$p' "$work/replayed.out")
echo "recorded: $recorded"
echo "replayed: $replayed"
[ -n "$recorded" ] || { echo "FAILED: no state line from the recorded run"; exit 1; }
[ "$before" != "$recorded" ] || { echo "FAILED: the recorded shot moved nothing"; exit 1; }
[ "$recorded" = "$replayed" ] || { echo "FAILED: the replay ends elsewhere"; exit 1; }
echo "the replay ends with every piece where the recorded shot left it"
