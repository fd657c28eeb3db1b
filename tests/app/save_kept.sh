#!/usr/bin/env bash
# The player's save is the player's: the demo (--autoplay), a script and a replay, run without
# --save, keep their progress in memory and leave an existing save byte for byte as it was;
# plain play opens the player's save; an empty XDG_DATA_HOME counts as unset.
# Usage: save_kept.sh HAULROAD SCENES_DIR
set -uo pipefail
game=$1
scenes=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$work/home XDG_DATA_HOME=$work/data
mkdir -p "$HOME"
save=$XDG_DATA_HOME/HaulRoad/HaulRoad/progress.db
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The player's progress, written by plain play's store: a script told to use that very file.
mkdir -p "$(dirname "$save")"
printf 'set TotalCash 777\nset DayLevel0 0\n' >"$work/progress.hrs"
"$game" --script "$work/progress.hrs" --save "$save" --scenes "$scenes" >"$work/out" 2>&1 ||
  fail "could not prepare the save: $(tail -2 "$work/out")"
before=$(sha256sum <"$save")

printf 'set ScriptWroteThis 7\nset TotalCash 1\nexpect store TotalCash 1\n' >"$work/writes.hrs"
"$game" --script "$work/writes.hrs" --scenes "$scenes" >"$work/out" 2>&1 ||
  fail "the script failed: $(tail -2 "$work/out")"
[ "$(sha256sum <"$save")" = "$before" ] || fail "a script without --save changed the player's save"

"$game" --headless --autoplay --autoplay-levels 1 --scenes "$scenes" --record "$work/day.hrr" >"$work/out" 2>&1 ||
  fail "the demo failed: $(tail -3 "$work/out")"
grep -q 'completed 1 day level' "$work/out" || fail "the demo did not complete its level: $(tail -3 "$work/out")"
[ "$(sha256sum <"$save")" = "$before" ] || fail "the demo changed the player's save"
grep -q 'store TotalCash 777' "$work/day.hrr" && fail "the demo started from the player's progress"

"$game" --headless --replay "$work/day.hrr" --scenes "$scenes" >"$work/out" 2>&1 ||
  fail "the replay failed: $(tail -3 "$work/out")"
[ "$(sha256sum <"$save")" = "$before" ] || fail "the replay changed the player's save"

# Plain play opens the player's save, made where the player's saves go.
XDG_DATA_HOME=$work/fresh "$game" --headless --frames 2 --scenes "$scenes" >"$work/out" 2>&1 ||
  fail "plain play failed: $(tail -2 "$work/out")"
[ -f "$work/fresh/HaulRoad/HaulRoad/progress.db" ] || fail "plain play did not open the player's save"

# With --save naming a file, a script writes there.
"$game" --script "$work/writes.hrs" --save "$work/named.db" --scenes "$scenes" >/dev/null 2>&1 ||
  fail "the script onto a named save failed"
printf 'expect store ScriptWroteThis 7\n' >"$work/check.hrs"
"$game" --script "$work/check.hrs" --save "$work/named.db" --scenes "$scenes" >"$work/out" 2>&1 ||
  fail "the named save does not hold the script's key: $(tail -2 "$work/out")"

# An empty XDG_DATA_HOME counts as unset: the save goes to $HOME/.local/share, never to /HaulRoad.
XDG_DATA_HOME='' "$game" --headless --frames 1 --scenes "$scenes" >"$work/out" 2>&1 ||
  fail "plain play with an empty XDG_DATA_HOME failed: $(tail -2 "$work/out")"
[ -f "$HOME/.local/share/HaulRoad/HaulRoad/progress.db" ] ||
  fail "with an empty XDG_DATA_HOME the save is not under \$HOME/.local/share"

[ $failures -eq 0 ] || exit 1
echo "save kept: every check passed"
