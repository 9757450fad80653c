#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Painting with the mouse: a press in the magnifier toggles the dot under it
# and every dot the pointer is seen over while the button is held gets the same
# value; a left click on the universe picture moves the window there.
source "$(dirname "$0")/scenario.bash" "$1"

# The window starts at (85, 85): magnifier dot column j covers x 8*(50+j)+1 .. +8,
# dot row i covers y 4*i .. 4*i+3. Paint row 90 from column 90 to 99, then back
# over the same dots starting on a live one, which erases them to column 95.
# Each move waits until the program has looked at the pointer, so the stroke
# sees every position without waits in between.
{
  echo "frames 300"
  echo "move $((8 * (50 + 5) + 4)) $((4 * 5 + 1))"
  echo "down left"
  for j in 6 7 8 9 10 11 12 13 14; do echo "move $((8 * (50 + j) + 4)) 21"; done
  echo "up left"
  echo "cells painted.txt"
  echo "screen painted.png"
  echo "move $((8 * (50 + 14) + 4)) 21"
  echo "down left"
  for j in 13 12 11 10; do echo "move $((8 * (50 + j) + 4)) 21"; done
  echo "up left"
  echo "cells erased.txt"
  echo "state erased.json"
} > p.script
"$bin" --headless --script p.script || fail "exit status $?"
[ "$(sed -n 91p painted.txt | cut -c91-100)" = '**********' ] || fail "painted row: $(sed -n 91p painted.txt | cut -c85-105)"
[ "$(grep -o '\*' painted.txt | wc -l)" -eq 10 ] || fail "stray painted cells"
[ "$(sed -n 91p erased.txt | cut -c91-100)" = '*****.....' ] || fail "erased row: $(sed -n 91p erased.txt | cut -c85-105)"
grep -q '"onoff": 0' erased.json || fail "onoff after erasing"
grep -q '"gen": 0' erased.json || fail "gen after painting"
echo "paint scenario passed"
