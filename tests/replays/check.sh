#!/usr/bin/env bash
# Replays every kept session of this folder headless and compares its trace with the one the
# recorded run wrote, byte for byte. A replay that takes another way prints the recording, the
# trace line where the two part and that line as expected and as got, and the check fails.
# Usage: tests/replays/check.sh HAULROAD SCENES_DIR
set -uo pipefail
game=$1
scenes=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0
count=0
for recording in "$here"/*.hrr; do
  [ -e "$recording" ] || continue
  name=$(basename "$recording" .hrr)
  expected="$here/$name.trace"
  got="$work/$name.trace"
  count=$((count + 1))
  if [ ! -f "$expected" ]; then
    echo "FAIL $recording: no expected trace $expected"
    failures=$((failures + 1))
    continue
  fi
  start=$(date +%s%N)
  "$game" --headless --replay "$recording" --scenes "$scenes" --trace "$got" >"$work/$name.out" 2>&1
  code=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  if cmp -s "$expected" "$got"; then
    if [ "$code" -ne 0 ]; then
      echo "FAIL $recording: the replay exited with $code: $(tail -3 "$work/$name.out")"
      failures=$((failures + 1))
    else
      printf 'ok   %s (%d trace lines, %d.%d s)\n' "$name" "$(wc -l <"$expected")" $((ms / 1000)) $((ms % 1000 / 100))
    fi
    continue
  fi
  failures=$((failures + 1))
  # cmp names the first line that differs; when one trace stops short, the line after it.
  said=$(cmp "$expected" "$got" 2>&1)
  if [[ $said == *EOF* ]]; then
    a=$(wc -l <"$expected")
    b=$(wc -l <"$got")
    line=$((a < b ? a + 1 : b + 1))
  else
    line=$(sed -n 's/.* line \([0-9]*\).*/\1/p' <<<"$said")
  fi
  echo "FAIL $recording: the replay's trace differs from $expected at line $line"
  at() { sed -n "${line}p" "$1" | grep . || echo "(the trace ends before it)"; }
  echo "  expected: $(at "$expected")"
  echo "  got:      $(at "$got")"
  # What the replay said of itself: scene files changed since the recording, where it no
  # longer followed it.
  grep '^replay: ' "$work/$name.out" | sed 's/^/  /'
  [ "$code" -ne 0 ] && echo "  the replay exited with $code"
done
if [ "$count" -eq 0 ]; then
  echo "FAIL no recordings (*.hrr) in $here"
  exit 1
fi
[ "$failures" -eq 0 ] && echo "all $count kept replays follow their traces"
exit $((failures > 0))
