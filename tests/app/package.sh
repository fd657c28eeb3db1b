#!/usr/bin/env bash
# The Debian package of a release build: cpack makes it, it declares the libraries the game
# links, its desktop entry and metainfo validate, and the game extracted from it into a
# temporary root runs headless from outside the checkout on its own installed data.
# Usage: package.sh RELEASE_BUILD_DIR (the haulroad target built)
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$work/home XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.out" 2>&1 || {
  cat "$work/cpack.out"
  exit 1
}
deb=$(ls "$work"/pkg/haulroad_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || {
  echo "FAIL cpack made no haulroad_*.deb: $(tail -3 "$work/cpack.out")"
  exit 1
}
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
root=$work/root
dpkg -x "$deb" "$root" || {
  echo "FAIL dpkg -x could not extract $deb"
  exit 1
}

for f in usr/bin/haulroad usr/share/haulroad/scenes/build.yaml usr/share/haulroad/fonts/DejaVuSans.ttf \
  usr/share/haulroad/fonts/DejaVuSans-Bold.ttf usr/share/haulroad/fonts/LICENSE \
  usr/share/applications/com.haulroad.game.desktop usr/share/metainfo/com.haulroad.game.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/com.haulroad.game.svg usr/share/doc/haulroad/copyright; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
desktop-file-validate "$root/usr/share/applications/com.haulroad.game.desktop" ||
  fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.haulroad.game.metainfo.xml" >"$work/as.out" 2>&1 ||
  fail "the metainfo does not validate: $(cat "$work/as.out")"

# Every library the game links comes from a package the .deb depends on.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in $(objdump -p "$root/usr/bin/haulroad" | awk '/NEEDED/ {print $2}'); do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l {print $NF; exit}')
  owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
  [ -z "$owner" ] && owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$owner" ] || {
    fail "no package holds $lib ($path)"
    continue
  }
  [[ ", $depends," == *", $owner,"* || ", $depends," == *", $owner "* ]] ||
    fail "the game links $lib from $owner, which the package does not depend on ($depends)"
done

# The installed game, run from an empty folder: its own data, no checkout.
game=$root/usr/bin/haulroad
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
"$game" --help >"$work/help" 2>&1 || fail "--help failed"
grep -qF "(default: $root/usr/share/haulroad/scenes)" "$work/help" ||
  fail "the installed game does not take its installed scenes: $(grep -- --scenes "$work/help")"
"$game" --check-scenes >"$work/out" 2>&1 || fail "the installed scenes do not check: $(tail -3 "$work/out")"
"$game" --headless --frames 600 --save :memory: --screenshot shots >"$work/out" 2>&1 ||
  fail "600 frames of the installed game failed: $(tail -3 "$work/out")"
grep -qi 'missing' "$work/out" && fail "the installed game misses a file: $(grep -i missing "$work/out")"
ls shots/*.png >/dev/null 2>&1 || fail "the installed game wrote no screenshot into the folder it was run from"
"$game" --headless --autoplay --autoplay-levels 1 >"$work/out" 2>&1 ||
  fail "the installed game's autoplay failed: $(tail -3 "$work/out")"
grep -q 'completed 1 day level' "$work/out" || fail "the installed game's bot did not finish a level"
[ -e "$XDG_DATA_HOME/HaulRoad" ] && fail "the demo wrote a save of its own"

[ $failures -eq 0 ] || exit 1
echo "package: installed and played"
