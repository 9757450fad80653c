#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window with --scale fit: it opens 4:3 on the screen; resized to an odd
# size (1111 x 777) what the X server shows, mapped back through the
# nearest-pixel map, is the headless run's picture with the pointer over it;
# the pointer over a bar goes to the nearest edge pixel; a click on the first
# window pixel that shows a magnifier dot's corner toggles that dot, as the
# same click does headless, and F12 writes that picture.
set -euo pipefail
source "$(dirname "$0")/window.bash"
window_scenario "$1"

# The magnifier's dot (5, 5) covers pixels 441-448 by 20-23: a click one
# pixel left of or above its corner would toggle a neighbour.
{
  echo "frames 600"
  pictures rest
  echo "click left 441 20"
  pictures click
} > ref.script
"$bin" --headless --script ref.script || fail "the headless run ended with $?"
for a in click-*.png; do
  for b in rest-*.png; do cmp -s "$a" "$b" && fail "the click left the screen as it was"; done
done

start rest --scale fit
eval "$(xdotool getwindowgeometry --shell "$wid")"
# 4:3 and as large as 1280 x 960 where the 1400 x 900 screen has room.
[ "${WIDTH}x$HEIGHT" = 1200x900 ] || fail "--scale fit opened a window of ${WIDTH}x$HEIGHT"

xdotool windowsize --sync "$wid" 1111 777
sized() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  why="it is ${WIDTH}x$HEIGHT"
  [ "${WIDTH}x$HEIGHT" = 1111x777 ]
}
wait_for "the window to take 1111 x 777" sized
# The first window pixel that shows pixel (441, 20).
read -r wx wy < <(python3 - "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from screen_check import W, H, nearest, placement
ox, oy, pw, ph = placement(1111, 777, True)
x = next(o for o in range(pw) if nearest(o, pw, W) == 441)
y = next(o for o in range(ph) if nearest(o, ph, H) == 20)
print(ox + x, oy + y)
PY
)
xdotool mousemove --window "$wid" "$wx" "$wy"
check_screen rest 441,20 fit
# The left bar: the pointer at the picture's left edge.
xdotool mousemove --window "$wid" 10 "$wy"
check_screen rest 0,20 fit

xdotool mousemove --window "$wid" "$wx" "$wy"
# The click is to land on the dot's corner: the pointer is there first.
check_screen rest 441,20 fit
xdotool click 1
check_screen click 441,20 fit
f12
[ "$shot" = brindlex-000.png ] || fail "F12 wrote $shot, not brindlex-000.png"
is_one_of click brindlex-000.png ||
  fail "F12 wrote a picture unlike every headless picture after the click"

quit
echo "window_fit scenario passed"
