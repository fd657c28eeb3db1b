#!/usr/bin/env bash
# Record and replay through the real executable: a recorded day level (the bot driving, from
# a save with progress) replays headless to the very trace it left; the replay starts from the
# recorded progress and never writes over a save; scene files changed since the recording are
# said at start; a damaged recording stops with exit 2 and names the line.
# Usage: record_replay.sh HAULROAD SCENES_DIR
set -uo pipefail
game=$1
scenes=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# A save with progress: the recording must carry it, the replay start from it.
printf 'set TotalCash 1234\nset sound 0\n' >"$work/progress.hrs"
"$game" --script "$work/progress.hrs" --save "$work/player.db" --scenes "$scenes" >/dev/null 2>&1 ||
  fail "could not prepare the save"

"$game" --headless --autoplay --autoplay-levels 1 --save "$work/player.db" --scenes "$scenes" \
  --record "$work/day.hrr" --trace "$work/recorded.trace" >"$work/out" 2>&1 ||
  fail "the recorded run failed: $(tail -3 "$work/out")"
grep -qx 'store TotalCash 1234' "$work/day.hrr" || fail "the recording does not hold the starting save"
tail -1 "$work/day.hrr" | grep -q '^end [1-9][0-9]*$' || fail "the recording has no end line"

# Replayed headless, in memory: the same trace byte for byte, and the player's save untouched.
before=$(sha256sum <"$work/player.db")
if ! "$game" --headless --replay "$work/day.hrr" --scenes "$scenes" --trace "$work/replayed.trace" \
  >"$work/out" 2>&1; then
  fail "the replay failed: $(tail -3 "$work/out")"
elif ! cmp -s "$work/recorded.trace" "$work/replayed.trace"; then
  fail "the replay's trace differs from the recorded run's: $(cmp "$work/recorded.trace" "$work/replayed.trace")"
fi
[ "$(sha256sum <"$work/player.db")" = "$before" ] || fail "the replay changed the player's save"
grep -q '"key":"TotalCash"' "$work/replayed.trace" || fail "the replay's level paid nothing into the store"

# --save onto a save with progress is refused; onto a new file it holds the replay's end.
if "$game" --headless --replay "$work/day.hrr" --scenes "$scenes" --save "$work/player.db" >"$work/out" 2>&1; then
  fail "a replay wrote over a save with progress"
elif ! grep -q "already holds saved progress" "$work/out"; then
  fail "the refusal does not say why: $(cat "$work/out")"
fi
[ "$(sha256sum <"$work/player.db")" = "$before" ] || fail "a refused replay changed the player's save"
"$game" --headless --replay "$work/day.hrr" --scenes "$scenes" --save "$work/new.db" --trace "$work/new.trace" \
  >/dev/null 2>&1 || fail "the replay onto a new save failed"
cmp -s "$work/recorded.trace" "$work/new.trace" || fail "the replay onto a new save took another way"
printf 'expect store TotalCash %s\n' "$(grep -o '"key":"TotalCash"[^}]*' "$work/recorded.trace" | tail -1 |
  grep -o '[0-9]*$')" >"$work/check.hrs"
"$game" --script "$work/check.hrs" --save "$work/new.db" --scenes "$scenes" >"$work/out" 2>&1 ||
  fail "the new save does not hold the replay's cash: $(tail -2 "$work/out")"

# Scene files changed since the recording: one line at start, and the replay goes on.
cp -r "$scenes" "$work/scenes"
printf '\n' >>"$work/scenes/prefabs/day/level0.yaml"
"$game" --headless --replay "$work/day.hrr" --scenes "$work/scenes" --frames 10 >"$work/out" 2>&1 ||
  fail "the replay on changed scenes stopped: $(tail -3 "$work/out")"
[ "$(grep -c '^replay: the scene files changed since' "$work/out")" = 1 ] ||
  fail "no single line about the changed scene files: $(cat "$work/out")"
if "$game" --headless --replay "$work/day.hrr" --scenes "$scenes" --frames 10 2>&1 | grep -q 'scene files changed'; then
  fail "unchanged scene files were said to have changed"
fi

# A cut-short recording, and flags that do not go with a replay: exit 2 with the reason.
head -n 40 "$work/day.hrr" >"$work/cut.hrr"
"$game" --headless --replay "$work/cut.hrr" --scenes "$scenes" >"$work/out" 2>&1
code=$?
[ "$code" = 2 ] || fail "a truncated recording ended with $code, not 2"
grep -q "cut.hrr: truncated after line 40" "$work/out" || fail "the truncation is not named: $(cat "$work/out")"
"$game" --headless --replay "$work/day.hrr" --autoplay --scenes "$scenes" >"$work/out" 2>&1
code=$?
[ "$code" = 2 ] && grep -q -- "--replay cannot be used with --autoplay" "$work/out" ||
  fail "--replay with --autoplay was not refused plainly ($code): $(cat "$work/out")"

[ "$failures" -eq 0 ] && echo "all record and replay checks passed"
exit $((failures > 0))
