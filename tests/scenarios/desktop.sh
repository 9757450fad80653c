#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window and the desktop under Xvfb: a Gosper glider gun's RLE dropped on
# the window by a real XDND drag source lands where --convert and Read
# Absolute put it; Go fires it, with the generation and the population in the
# title; a refused drop and a drop inside a command change nothing; a glider
# put on the clipboard with xclip comes in with Ctrl+V and goes down with
# Paste Relative; Ctrl+C gives it back as RLE that --convert reads.
set -euo pipefail
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xclip python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
drop_tool=${BRINDLEX_XDND_DROP:-}
[ -x "$drop_tool" ] || { echo "SKIP: no XDND drag source (xdnd_drop, built with X11)"; exit 77; }
dir=$(mktemp -d)
xpid= pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }
check() { python3 "$here/desktop_check.py" "$@" || fail "$1 check of ${*:2}"; }

# The Gosper glider gun, 36 x 9, and a glider.
cat > gun.rle <<'RLE'
#N Gosper glider gun
x = 36, y = 9, rule = B3/S23
24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bo
bo$10bo5bo7bo$11bo3bo$12b2o!
RLE
printf 'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' > glider.rle
printf 'x = 3, y = 1, rule = B34/S34\n3o!\n' > other.rle

# What converting the gun and reading the result with Read Absolute shows.
mkdir ref
"$bin" --convert gun.rle ref/gun.kv || fail "--convert gun.rle ended with $?"
printf 'frames 600\nkey r a a\ncells gun.cells\n' > ref/read.script
(cd ref && "$bin" --headless --script read.script) || fail "the headless Read ended with $?"

mkdir fb
source "$here/window.bash"
start_xvfb "$dir" fb || fail "Xvfb did not start: $(cat xvfb.log)"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

mkdir run
cd run
"$bin" --scale 1 > ../out.log 2>&1 &
pid=$!
wid=
for _ in $(seq 200); do
  wid=$(xdotool search --name '^Brindlex$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the window run ended early: $(cat ../out.log)"
  sleep 0.1
done
[ -n "$wid" ] || fail "no window appeared"
xdotool windowfocus --sync "$wid"
sleep 4  # the demonstration ends, the main loop settles

shots=0
# shot: F12, and the name of the picture it wrote in $shot.
shot() {
  sleep 1
  xdotool key F12
  shot=$(printf 'brindlex-%03d.png' "$shots")
  shots=$((shots + 1))
  for _ in $(seq 50); do [ -e "$shot" ] && break; sleep 0.1; done
  [ -e "$shot" ] || fail "F12 wrote no $shot"
}
title() { xdotool getwindowname "$wid"; }
drop() { "$drop_tool" "$wid" "$dir/$1" || fail "the drag source could not drop $1"; }

drop gun.rle
shot
python3 "$here/picture_check.py" universe "$shot" ../ref/gun.cells ||
  fail "the dropped gun is not where --convert and Read Absolute put it"
[ "$(title)" = Brindlex ] || fail "at rest the title is \"$(title)\""

# Go: the title follows it; F12 while it runs shows the gun a few
# generations on, with gliders on their way.
xdotool key g
running=
for _ in $(seq 50); do
  running=$(title)
  [[ $running =~ ^Brindlex\ —\ Gen\ [0-9]+\ —\ [0-9]+\ cells$ ]] && break
  sleep 0.1
done
[[ $running =~ ^Brindlex\ —\ Gen\ [0-9]+\ —\ [0-9]+\ cells$ ]] || fail "while Go runs the title is \"$running\""
shot
n=$(python3 "$here/desktop_check.py" fires "$shot" ../ref/gun.cells 3000) || fail "the gun did not fire: $n"
echo "F12 during Go: generation $n of the gun"
xdotool key Escape
for _ in $(seq 50); do [ "$(title)" = Brindlex ] && break; sleep 0.1; done
[ "$(title)" = Brindlex ] || fail "after Go the title is \"$(title)\""
shot
stopped=$shot

# A refused file: its reason on the message line, the long one on standard
# error, the universe as it was. A drop inside a command (the Area menu
# waits) is ignored.
drop other.rle
shot
check same "$stopped" "$shot"
grep -q "^brindlex: .*other.rle.*not Conway's Life" ../out.log || fail "no reason on stderr: $(cat ../out.log)"
xdotool key a
sleep 0.5
drop gun.rle
sleep 0.5
xdotool key Escape
shot
check same "$stopped" "$shot"

# The clipboard: a glider in, Paste Relative on the cursor's cell (100, 100),
# a Step; then Ctrl+C gives the cut buffer back.
xclip -selection clipboard -i ../glider.rle
sleep 0.5
xdotool key ctrl+v
sleep 1
xdotool key p r Insert
sleep 1
xdotool key s
shot
check paste_step "$stopped" "$shot" 100 100
xclip -selection clipboard -i /dev/null
xdotool key ctrl+c
sleep 1
xclip -selection clipboard -o > ../copied.rle || fail "xclip could not read the clipboard"
head -1 ../copied.rle | grep -q '^#C .*Brindlex' || fail "no #C line naming Brindlex: $(cat ../copied.rle)"
awk 'length > 70 { exit 1 }' ../copied.rle || fail "a line longer than 70: $(cat ../copied.rle)"
cd ..
"$bin" --convert copied.rle copied.cells || fail "--convert could not read the copied RLE"
"$bin" --convert glider.rle glider.cells || fail "--convert glider.rle"
[ "$(grep -v '^!' copied.cells)" = "$(grep -v '^!' glider.cells)" ] ||
  fail "the copied RLE holds other cells: $(cat copied.rle)"

xdotool key Escape
sleep 0.5
xdotool key y
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status: $(cat out.log)"
echo "desktop scenario passed"
