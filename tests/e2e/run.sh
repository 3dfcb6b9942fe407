#!/bin/sh
# Runs automation scripts against the real game, one after the other on one fresh data folder,
# in a fresh working folder (where their screenshots land); passes when every run exits with
# the expected code.
# usage: run.sh offscreen|headless|xvfb CARROM EXPECTED_EXIT SCRIPT...
# (extra game flags, such as --online, in CARROM_E2E_FLAGS)
set -u
mode=$1 carrom=$2 expected=$3
shift 3
if [ "$mode" = xvfb ] && ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (apt-get install xvfb)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
export SDL_AUDIODRIVER=dummy
for script in "$@"; do
  echo "== $mode: $script"
  case "$mode" in
    offscreen) (cd "$work" && "$carrom" --offscreen ${CARROM_E2E_FLAGS:-} --data-dir "$work/data" --script "$script") ;;
    headless) (cd "$work" && "$carrom" --headless ${CARROM_E2E_FLAGS:-} --data-dir "$work/data" --script "$script") ;;
    xvfb)
      (cd "$work" && xvfb-run -a -s "-screen 0 1280x720x24" \
        "$carrom" ${CARROM_E2E_FLAGS:-} --data-dir "$work/data" --script "$script") ;;
    *) echo "unknown mode '$mode'"; exit 2 ;;
  esac
  code=$?
  if [ "$code" -ne "$expected" ]; then
    echo "FAILED: '$script' exited $code, expected $expected"
    exit 1
  fi
done
if [ -n "${CARROM_E2E_KEEP:-}" ]; then cp "$work"/*.png "$CARROM_E2E_KEEP"/ 2>/dev/null; fi
exit 0
