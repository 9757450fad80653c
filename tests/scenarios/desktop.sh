#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window and the desktop under Xvfb: a Gosper glider gun's RLE dropped on
# the window by a real XDND drag source lands where --convert and Read
# Absolute put it; Go fires it, with the generation and the population in the
# title; a refused drop and a drop inside a command change nothing; a glider
# put on the clipboard with xclip comes in with Ctrl+V and goes down with
# Paste Relative; Ctrl+C gives it back as RLE that --convert reads.
source "$(dirname "$0")/window.bash"
desktop_scenario "$1"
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

# What converting the gun and reading the result with Read Absolute shows;
# the resting screen, and the Area menu's, which show when the window is there.
mkdir ref
"$bin" --convert gun.rle ref/gun.kv || fail "--convert gun.rle ended with $?"
printf 'frames 600\nkey r a a\ncells gun.cells\n' > ref/read.script
(cd ref && "$bin" --headless --script read.script) || fail "the headless Read ended with $?"
{
  echo "frames 600"
  pictures rest
  echo "key a"
  pictures area
} > ref/rest.script
(cd ref && "$bin" --headless --script rest.script) || fail "the headless run ended with $?"

mkdir fb
start_xvfb "$dir" fb || fail "Xvfb did not start: $(cat xvfb.log)"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

mkdir run
cd run
start ../ref/rest --scale 1

title() { xdotool getwindowname "$wid"; }
drop() { "$drop_tool" "$wid" "$dir/$1" || fail "the drag source could not drop $1"; }
said() { why="standard error says: $(cat "$dir/out.log")"; grep -q -- "$1" "$dir/out.log"; }
# The universe of an F12 picture taken now, set against PICTURE's: the
# picture in $shot, and the two compared in $alike (yes or no).
shot_against() {
  f12
  alike=no
  python3 "$here/desktop_check.py" same "$1" "$shot" >/dev/null && alike=yes
  return 0
}
# menu_of PICTURE NAME: PICTURE's menu (the text rows 17 to 23 beside the
# magnifier's frame) is the headless picture NAME-1.png's.
menu_of() {
  why="the menu on the screen is not the one in $2-1.png"
  python3 - "$here" "$1" "$2-1.png" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from picture_check import read_png
a, b = read_png(sys.argv[2]), read_png(sys.argv[3])
sys.exit(any(a(x, y) != b(x, y) for y in range(136, 192) for x in range(400, 640)))
PY
}
# menu_is NAME: an F12 picture taken now shows NAME-1.png's menu.
menu_is() {
  local status=0
  f12
  menu_of "$shot" "$1" || status=1
  rm -f "$shot"
  return $status
}
# The clipboard as xclip reads it: whether its text begins as FILE does, or
# (with no FILE) it is our RLE.
clipboard_begins() {
  local text
  text=$(timeout 10 xclip -selection clipboard -o 2>/dev/null | head -c 64) || return 1
  if [ $# -gt 0 ]; then [ "$text" = "$(head -c 64 "$1")" ]; else [[ $text == '#C '*Brindlex* ]]; fi
}
clipboard_empty() {
  local text
  text=$(timeout 10 xclip -selection clipboard -o 2>/dev/null) && [ -z "$text" ]
}

# The dropped gun: its picture is the resting screen's until the drop is placed.
gun_placed() {
  shot_against ../ref/rest-1.png
  if [ "$alike" = yes ]; then
    rm -f "$shot"
    why="the universe is still empty"
    return 1
  fi
}
drop gun.rle
wait_for "the dropped gun in an F12 picture" gun_placed
python3 "$here/picture_check.py" universe "$shot" ../ref/gun.cells ||
  fail "the dropped gun is not where --convert and Read Absolute put it"
[ "$(title)" = Brindlex ] || fail "at rest the title is \"$(title)\""

# Go: the title follows it; F12 while it runs shows the gun a few
# generations on, with gliders on their way. Until a glider has left the
# gun's box, another picture is taken; any other difference fails at once.
xdotool key g
go_title() {
  running=$(title)
  why="the title is \"$running\""
  [[ $running =~ ^Brindlex\ —\ Gen\ [0-9]+\ —\ [0-9]+\ cells$ ]]
}
wait_for "the title to follow Go" go_title
fired() {
  f12
  n=$(python3 "$here/desktop_check.py" fires "$shot" ../ref/gun.cells 3000) && return 0
  [[ $n == *"nothing has left the pattern's box"* ]] || fail "the gun did not fire: $n"
  rm -f "$shot"
  why=$n
  return 1
}
wait_for "a glider fired by the gun in an F12 picture" fired
echo "F12 during Go: generation $n of the gun"
xdotool key Escape
wait_title Brindlex
f12
stopped=$shot

# A refused file: its reason on the message line, the long one on standard
# error, the universe as it was. A drop inside a command (the Area menu
# waits) is ignored, and said to be on standard error.
drop other.rle
wait_for "the reason other.rle is refused on standard error" said "^brindlex: .*other.rle.*not Conway's Life"
f12
check same "$stopped" "$shot"
xdotool key a
wait_for "the Area menu" menu_is ../ref/area
drop gun.rle
wait_for "the drop inside a command refused on standard error" said "^brindlex: .*gun.rle is not placed: a command is under way"
xdotool key Escape
wait_for "the command level's menu after Esc" menu_is ../ref/rest
f12
check same "$stopped" "$shot"

# The clipboard: a glider in, Paste Relative on the cursor's cell (100, 100),
# a Step; then Ctrl+C gives the cut buffer back. Ctrl+C after Ctrl+V shows
# when the window has taken the clipboard's text, and the universe's
# changes when Paste Relative and the Step are done.
xclip -selection clipboard -i ../glider.rle
wait_for "xclip to hold the glider on the clipboard" clipboard_begins ../glider.rle
xdotool key ctrl+v ctrl+c
wait_for "the window to take the glider from the clipboard" clipboard_begins
xdotool key p r Insert
pasted() {
  shot_against "$stopped"
  [ "$alike" = no ] || { rm -f "$shot"; why="the universe is as before the paste"; return 1; }
  menu_of "$shot" ../ref/rest || { rm -f "$shot"; return 1; }
}
wait_for "Paste Relative to be done" pasted
pasted_shot=$shot
xdotool key s
stepped() {
  shot_against "$pasted_shot"
  [ "$alike" = no ] || { rm -f "$shot"; why="the universe is as before the step"; return 1; }
}
wait_for "the Step after the paste" stepped
check paste_step "$stopped" "$shot" 100 100
xclip -selection clipboard -i /dev/null
wait_for "xclip to hold an empty clipboard" clipboard_empty
xdotool key ctrl+c
wait_for "Ctrl+C to put the cut buffer on the clipboard" clipboard_begins
xclip -selection clipboard -o > ../copied.rle || fail "xclip could not read the clipboard"
head -1 ../copied.rle | grep -q '^#C .*Brindlex' || fail "no #C line naming Brindlex: $(cat ../copied.rle)"
awk 'length > 70 { exit 1 }' ../copied.rle || fail "a line longer than 70: $(cat ../copied.rle)"
cd ..
"$bin" --convert copied.rle copied.cells || fail "--convert could not read the copied RLE"
"$bin" --convert glider.rle glider.cells || fail "--convert glider.rle"
[ "$(grep -v '^!' copied.cells)" = "$(grep -v '^!' glider.cells)" ] ||
  fail "the copied RLE holds other cells: $(cat copied.rle)"

quit
echo "desktop scenario passed"
