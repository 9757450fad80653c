#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dialogues and commands used in the views they were not drawn for, one
# after another as a person would: a rectangle marked with the mouse in the
# zoomed magnifier and pasted there, one marked in the wide universe beyond
# the normal width (its outline exactly the rectangle's border while it
# grows), Rotate while zoomed and wide and Undo after it, and Swap, Zoom and
# Help in turn, each screen coming back exactly as it was.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 300
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
key z a c
click left 300 90
move 340 110
click left 340 110
state zoom-copy.json
key p r
click left 100 50
cells zoom-paste.txt
key s
cells stepped.txt
key x r
click left 296 88
move 340 118
click left 340 118
key r
cells rotated.txt
key Esc u
cells undone.txt
key z
screen normal.png
cells normal.txt
state normal.json
key x x CtrlPgDn
cells wide-before.txt
key a c
click left 500 100
move 560 150
cells wide-drag.txt
click left 560 150
state wide-copy.json
cells wide-after.txt
key x s
screen second.png
key z h k Space
screen second-zoom-help.png
key z
screen second-again.png
key x s
state first.json
cells first.txt
SCRIPT
"$bin" --headless --script s.script || fail "exit status $?"
[ -n "${KEEP_PICTURES:-}" ] && cp ./*.png "$KEEP_PICTURES"

# Zoomed, the magnifier alone marks: pointer at (300, 90) and (340, 110) is
# rows 96-101, columns 97-102 with the zoomed window at (77, 60).
grep -q '"cut": \[96, 97, 101, 102\]' zoom-copy.json || fail "zoomed Copy: $(grep '"cut"' zoom-copy.json)"
# Paste Relative on the cell under (100, 50), (86, 72): the buffer's two cells
# of the glider land at (88, 74) and (89, 75), beside the glider itself.
live() { grep -o '\*' "$1" | wc -l; }
at() { sed -n "$(($2 + 1))p" "$1" | cut -c"$(($3 + 1))"; }
[ "$(live zoom-paste.txt)" -eq 7 ] || fail "cells after the zoomed paste: $(live zoom-paste.txt)"
[ "$(at zoom-paste.txt 88 74)$(at zoom-paste.txt 89 75)" = '**' ] || fail "the zoomed paste"

# Rotate while zoomed, after a Step, on rows 96-103 by columns 96-102: one
# turn right is the stepped rectangle turned clockwise from its top-left
# corner, with the rectangle and its transposed one cleared first. The turn
# takes no undo point, so Undo brings back the pattern from before the Step.
python3 - stepped.txt rotated.txt <<'PY' || fail "the zoomed turn"
import sys
a, b = (open(f).read().split() for f in sys.argv[1:3])
top, left, bottom, right = 96, 96, 103, 102
want = {(r, c) for r in range(len(a)) for c in range(len(a[r])) if a[r][c] == '*'}
inside = {(r, c) for r, c in want if top <= r <= bottom and left <= c <= right}
want -= {(r, c) for r, c in want if (top <= r <= bottom and left <= c <= right) or
         (top <= r <= top + right - left and left <= c <= left + bottom - top)}
want |= {(top + c - left, left + bottom - r) for r, c in inside}
got = {(r, c) for r in range(len(b)) for c in range(len(b[r])) if b[r][c] == '*'}
sys.exit(not inside or got != want)
PY
cmp -s undone.txt zoom-paste.txt || fail "Undo after Rotate did not bring back the pattern before the Step"
check universe normal.png normal.txt
check mag normal.png normal.txt normal.json

# Wide: while the end grows, the picture differs from the universe in exactly
# the border of rows 99-149, columns 250-280; then nothing is left of it.
python3 - wide-before.txt wide-drag.txt <<'PY' || fail "the wide outline"
import sys
a, b = (open(f).read().split() for f in sys.argv[1:3])
diff = {(r, c) for r in range(len(a)) for c in range(len(a[r])) if a[r][c] != b[r][c]}
border = {(r, c) for r in range(99, 150) for c in range(250, 281)
          if r in (99, 149) or c in (250, 280)}
sys.exit(diff != border)
PY
grep -q '"cut": \[99, 250, 149, 280\]' wide-copy.json || fail "wide Copy: $(grep '"cut"' wide-copy.json)"
cmp -s wide-before.txt wide-after.txt || fail "the outline stayed in the universe"

# Swap, Zoom and Help in turn: the second universe's screen comes back exactly,
# and the next Swap brings back the wide universe with its cells.
cmp -s second.png second-again.png || fail "Zoom and Help changed the second universe's screen"
check dark second.png 0 0 397 199
[ "$(field first.json wide_on)" = true ] || fail "the first universe is not wide again"
cmp -s first.txt wide-after.txt || fail "the first universe lost cells"
echo "views together scenario passed"
