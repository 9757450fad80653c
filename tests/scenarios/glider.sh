#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draw a glider with Ins and the arrows, Step it four times, Go for 100
# generations, stop with a key, Undo: what a person at the keyboard would do.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
cells drawn.txt
state drawn.json
key s s s s
cells stepped.txt
state after-steps.json
key g
gens 100
key Esc
screen after-go.png
text after-go.txt
state after-go.json
cells after-go-cells.txt
key u
cells undone.txt
state undone.json
SCRIPT
"$bin" --headless --script s.script


# The glider: (100,101) (101,102) (102,100) (102,101) (102,102).
live=$(grep -o '\*' drawn.txt | wc -l)
[ "$live" -eq 5 ] || fail "drawn glider has $live cells"
[ "$(sed -n 101p drawn.txt | cut -c102)" = '*' ] || fail "cell (100,101) not live"
[ "$(sed -n 103p drawn.txt | cut -c101-103)" = '***' ] || fail "bottom row of the glider"
[ "$(field drawn.json gen)" = 0 ] || fail "gen after drawing"
[ "$(field after-steps.json gen)" = 4 ] || fail "gen after four steps"
# Four generations move a glider one cell down and one right.
[ "$(sed -n 102p stepped.txt | cut -c103)" = '*' ] || fail "glider did not move"
[ "$(field after-go.json gen)" = 104 ] || fail "gen after go: $(field after-go.json gen)"
grep -q 'Gen: 104' after-go.txt || fail "position line after go"
# 104 generations: 26 glider periods, 26 cells down and right of where it was drawn.
[ "$(sed -n 129p after-go-cells.txt | cut -c127-129)" = '***' ] || fail "glider after go"
[ "$(field undone.json gen)" = 0 ] || fail "gen after undo"
cmp -s drawn.txt undone.txt || fail "undo did not bring the drawn glider back"
[ "$(field undone.json pointer_level)" = 0 ] || fail "pointer hidden after the commands"
echo "glider scenario passed"
