#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A glider drawn with the keys, copied with Area Copy, pasted relative with
# upper-case P at a cell clicked in the universe picture (the buffer centred
# there), then stepped: both gliders travel, and Undo has the pair.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
key a c
key Up Up Up Left Left Left Ins
key Down Down Down Down Right Right Right Right Ins
state copied.json
key P
text location.txt
click left 81 51
cells pasted.txt
screen pasted.png
state pasted.json
key s s s s
cells stepped.txt
screen stepped.png
key u
cells undone.txt
SCRIPT
"$bin" --headless --script s.script || fail "exit status $?"

# The live cells of a universe dump as "row,col" lines.
live() { awk '{ for (i = 1; i <= length($0); ++i) if (substr($0, i, 1) == "*") print NR - 1 "," i - 1 }' "$1" | tr '\n' ' '; }

grep -q '"cut": \[99, 99, 103, 103\]' copied.json || fail "cut: $(grep -o '"cut": [^]]*]' copied.json)"
grep -q 'Paste Relative - Location?' location.txt || fail "no prompt for the location"
# Pixel (81, 51) is cell (50, 40): the 5 x 5 buffer's top-left lands at (48, 38).
want="49,40 50,41 51,39 51,40 51,41 100,101 101,102 102,100 102,101 102,102 "
[ "$(live pasted.txt)" = "$want" ] || fail "pasted: $(live pasted.txt)"
[ "$(field pasted.json gen)" = 0 ] || fail "a paste is an edit: gen $(field pasted.json gen)"
[ "$(field pasted.json newdata)" = 1 ] || fail "a paste is an edit: newdata"
# Four generations carry each glider one cell down and one right.
want="50,41 51,42 52,40 52,41 52,42 101,102 102,103 103,101 103,102 103,103 "
[ "$(live stepped.txt)" = "$want" ] || fail "stepped: $(live stepped.txt)"
cmp -s pasted.txt undone.txt || fail "undo did not bring back the pasted pair"
echo "paste_relative scenario passed"
