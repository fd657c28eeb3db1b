#!/usr/bin/env bash
# --watch on a headless run, the way a level designer's editor meets it: a day level's file
# in a copy of the scenes is edited while the mission runs. A good edit loads the mission
# again on the moved road; a broken one is logged with its file and line, drawn over the
# game in a screenshot, and the game goes on; the mend loads it again.
# Usage: watch.sh HAULROAD SCENES_DIR
set -uo pipefail
game=$1
work=$(mktemp -d)
cp -r "$2" "$work/scenes"
level="$work/scenes/prefabs/day/level0.yaml"
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- log"
  tail -20 "$work/log"
  exit 1
}

# wait_for FILE PATTERN COUNT: until FILE holds COUNT lines matching PATTERN, at most 60 s
# (a loaded machine may be slow to start the game; a pick-up is four looks a second).
wait_for() {
  local waited=0 seen
  while seen=$(grep -c -- "$2" "$1" 2>/dev/null); [ "${seen:-0}" -lt "$3" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the game stopped while waiting for \"$2\" in $1"
    [ "$waited" -lt 600 ] || fail "no \"$2\" in $1 after 60 s"
    sleep 0.1
    waited=$((waited + 1))
  done
}

# wait_for_shots COUNT: until the screenshot folder holds COUNT pictures, at most 60 s.
wait_for_shots() {
  local waited=0
  while [ "$(ls "$work/shots" 2>/dev/null | wc -l)" -lt "$1" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the game stopped while waiting for screenshot $1"
    [ "$waited" -lt 600 ] || fail "$(ls "$work/shots" | wc -l) screenshots after 60 s, expected $1"
    sleep 0.1
    waited=$((waited + 1))
  done
}

# An hour of frames: the run is ended by a signal once the edits are seen.
env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --watch --frames 216000 --scene DayMode \
  --scenes "$work/scenes" --save :memory: --trace "$work/trace" --log "$work/log" \
  --screenshot "$work/shots" >"$work/out" 2>&1 &
pid=$!
wait_for "$work/trace" '"event":"scene"' 1

# A good edit: the level's road moves 8 m north.
sed -i 's/^    - name: Road$/    - name: Road\n      position: [0, 8]/' "$level"
grep -q '^      position: \[0, 8\]$' "$level" || fail "the edit of the fixture did not apply"
wait_for "$work/trace" '"event":"scene"' 2
grep -q 'watch: prefabs/day/level0.yaml changed; loading the scene DayMode again' "$work/log" ||
  fail "the log does not say which file changed"

# A broken edit, as a save caught half written would look: the flow list is not closed.
sed -i 's/^      position: \[0, 8\]$/      position: [0, 8/' "$level"
wait_for "$work/log" 'watch: the scene DayMode does not load' 1
grep -q 'prefabs/day/level0.yaml:10: YAML syntax' "$work/log" || fail "the fault does not name the file and line"
# The fault's picture is taken at the next drawn frame after the log line: the mend waits
# for it (start, reload, fault).
wait_for_shots 3
kill -0 "$pid" 2>/dev/null || fail "a broken edit stopped the game"
[ "$(grep -c '"event":"scene"' "$work/trace")" -eq 2 ] || fail "a broken edit loaded a scene"

# The mend.
sed -i 's/^      position: \[0, 8$/      position: [0, 8]/' "$level"
wait_for "$work/log" 'watch: the scene DayMode loads again' 1
wait_for "$work/trace" '"event":"scene"' 3
wait_for_shots 4

kill -TERM "$pid"
wait "$pid"
code=$?
pid=
[ "$code" -eq 143 ] || fail "exit code $code after SIGTERM, expected 143"
# A picture of each scene start and one of the faults over the game.
shots=$(ls "$work/shots" | wc -l)
[ "$shots" -eq 4 ] || fail "$shots screenshots, expected 4 (start, reload, fault, mend): $(ls "$work/shots")"
echo "ok: an edit reloads, a broken edit is shown and the game goes on, the mend reloads"
