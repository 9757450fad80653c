#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Marking a rectangle with the mouse in the magnifier for Blank: the press
# sets the beginning, the end follows the pointer through a drag, and the
# finishing press clears the rectangle; then one marked in the universe
# picture for Copy, its finishing press there.
source "$(dirname "$0")/scenario.bash" "$1"

# The window starts at (85, 85): the dot of cell (r, c) is at these pixels.
dot() { echo "$((8 * (50 + $2 - 85) + 4)) $((4 * ($1 - 85) + 1))"; }
# And the cell's pixel in the universe picture.
pix() { echo "$((2 * $2 + 1)) $(($1 + 1))"; }
{
  echo "frames 600"
  for cell in "100 101" "101 102" "102 100" "102 101" "102 102" "95 95"; do
    echo "click left $(dot $cell)"
  done
  echo "cells drawn.txt"
  echo "key a b"
  echo "move $(dot 99 99)"
  echo "down left"
  echo "move $(dot 100 100)"
  echo "move $(dot 101 102)"
  echo "move $(dot 103 103)"
  echo "up left"
  echo "screen dragging.png"
  echo "text dragging-text.txt"
  echo "cells dragging.txt"
  echo "click left"
  echo "cells blanked.txt"
  echo "key a c"
  echo "click left $(pix 90 90)"
  echo "move $(pix 96 97)"
  echo "screen universe.png"
  echo "cells universe.txt"
  echo "click left"
  echo "state copied.json"
  # Two clicks with positions, as a hand makes them: the second click's pointer
  # reaches the end before its press finishes the rectangle.
  echo "key a c"
  echo "click left $(pix 100 100)"
  echo "click left $(pix 103 104)"
  echo "state clicked.json"
} > m.script
"$bin" --headless --script m.script || fail "exit status $?"

differ() { awk 'NR == FNR { a[FNR] = $0; next }
  { for (i = 1; i <= length($0); ++i) if (substr($0, i, 1) != substr(a[FNR], i, 1)) print FNR - 1 "," i - 1 }' "$1" "$2"; }

[ "$(grep -o '\*' drawn.txt | wc -l)" -eq 6 ] || fail "the clicks drew $(grep -o '\*' drawn.txt | wc -l) cells"
grep -q 'Blank - End?' dragging-text.txt || fail "no prompt for the end"
[ "$(differ drawn.txt dragging.txt | wc -l)" -eq 16 ] || fail "outline: $(differ drawn.txt dragging.txt | tr '\n' ' ')"
differ drawn.txt dragging.txt | grep -qx 103,103 || fail "the end did not follow the drag"
# Blank cleared the glider; the cell outside the rectangle stays.
[ "$(grep -o '\*' blanked.txt | wc -l)" -eq 1 ] || fail "blank left $(grep -o '\*' blanked.txt | wc -l) cells"
[ "$(sed -n 96p blanked.txt | cut -c96)" = '*' ] || fail "the cell outside was cleared"
# The universe-picture marking: outline of (90,90)-(96,97), 7 x 8, 26 border cells.
[ "$(differ blanked.txt universe.txt | wc -l)" -eq 26 ] || fail "universe outline: $(differ blanked.txt universe.txt | wc -l) cells"
grep -q '"cut": \[90, 90, 96, 97\]' copied.json || fail "cut: $(grep -o '"cut": [^]]*]' copied.json)"
grep -q '"cut": \[100, 100, 103, 104\]' clicked.json || fail "two clicks cut: $(grep -o '"cut": [^]]*]' clicked.json)"
echo "mark_mouse scenario passed"
