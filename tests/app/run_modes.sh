#!/usr/bin/env bash
# How runs of the game end: SIGTERM and SIGINT end every run mode at its next frame, with
# 128 + the signal's number as the exit code; --frames 0 starts the first scene and ends; a
# save that cannot be opened is reported in the --log file too.
# Usage: run_modes.sh HAULROAD SCENES_DIR
set -uo pipefail
game=$1
scenes=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Long enough to outlast the signal however fast frames run (an hour of the menu's frames
# takes well under a second): a hundred hours.
{ echo "start MainMenu"; for _ in $(seq 100); do echo "wait 3600"; done; } >"$work/long.hrs"
failures=0

# run NAME SIGNAL EXPECTED_CODE ARGS...: starts the game, signals it once its trace shows the
# first scene (its stop handlers are in place long before that; a background job of this
# non-interactive shell ignores SIGINT until then), and checks that it is gone within ten
# seconds with the expected code.
run() {
  local name=$1 signal=$2 expected=$3
  shift 3
  rm -f "$work/trace"
  env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" "$@" --scenes "$scenes" --trace "$work/trace" \
    >"$work/out" 2>&1 &
  local pid=$!
  local started=0
  # However loaded the machine, at most two minutes to start.
  while ! grep -q '"event":"scene"' "$work/trace" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$started" -ge 1200 ]; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid"
      echo "FAIL $name: the game did not start its first scene (exit code $?)"
      tail -5 "$work/out"
      failures=$((failures + 1))
      return
    fi
    sleep 0.1
    started=$((started + 1))
  done
  kill "-$signal" "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "FAIL $name: still running 10 s after SIG$signal"
    failures=$((failures + 1))
    return
  fi
  wait "$pid"
  local code=$?
  if [ "$code" -ne "$expected" ]; then
    echo "FAIL $name: exit code $code after SIG$signal, expected $expected"
    tail -5 "$work/out"
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

run headless TERM 143 --headless --save :memory:
run headless-int INT 130 --headless --save :memory:
run headless-frames TERM 143 --headless --frames 100000000 --save :memory:
run script TERM 143 --script "$work/long.hrs" --save :memory:
run autoplay INT 130 --headless --autoplay --save :memory:
run window TERM 143 --save :memory:
# A replay ends at a signal too: a kept session's start, then a million frames of the menu.
{
  sed '/^frame /,$d' "$(dirname "$0")/../replays/garage-purchase.hrr"
  awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf "frame %d 0.016666666666666666 1\n", i; print "end 1000000" }'
} >"$work/long.hrr"
run replay TERM 143 --headless --replay "$work/long.hrr"
run replay-int INT 130 --headless --replay "$work/long.hrr"
# A file save: the store is closed cleanly and opens again.
run save-file TERM 143 --headless --save "$work/progress.db"
if ! "$game" --headless --frames 1 --save "$work/progress.db" --scenes "$scenes" >/dev/null 2>&1; then
  echo "FAIL save-file: the save does not open after the stop"
  failures=$((failures + 1))
fi

if ! timeout 20 "$game" --headless --frames 0 --save :memory: --scenes "$scenes" >"$work/out" 2>&1; then
  echo "FAIL frames-0: did not end by itself with code 0"
  failures=$((failures + 1))
fi

if "$game" --headless --frames 1 --save "$work/no/such/folder/progress.db" --log "$work/log" \
  --scenes "$scenes" >/dev/null 2>&1; then
  echo "FAIL unopenable save: the run went on"
  failures=$((failures + 1))
elif ! grep -q "cannot open the saved progress: cannot open the save file '$work/no/such/folder/progress.db'" "$work/log"; then
  echo "FAIL unopenable save: the --log file does not say why"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all run mode checks passed"
exit $((failures > 0))
