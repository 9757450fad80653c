#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Marking a rectangle with the keys for Copy: the crosshair follows the cursor
# until Ins sets the beginning, then the rectangle shows as an inverted outline
# in the universe picture and a highlight in the magnifier while it grows, and
# nothing of either is left when the second Ins ends the marking.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
cells drawn.txt
key a c
key Up Up Up Left Left Left
screen beginning.png
text beginning.txt
key Ins
key Down Down Down Down Right Right Right Right
screen marking.png
text marking-text.txt
cells marking.txt
key Ins
screen copied.png
text copied-text.txt
cells copied.txt
state copied.json
SCRIPT
"$bin" --headless --script s.script || fail "exit status $?"

# The cells (row,col) in which two universe dumps differ.
differ() { awk 'NR == FNR { a[FNR] = $0; next }
  { for (i = 1; i <= length($0); ++i) if (substr($0, i, 1) != substr(a[FNR], i, 1)) print FNR - 1 "," i - 1 }' "$1" "$2"; }

grep -q 'Copy - Beginning?' beginning.txt || fail "no prompt for the beginning"
grep -q 'Copy - End?' marking-text.txt || fail "no prompt for the end"
# The outline of (99,99)-(103,103) inverts its 16 border cells, each once.
[ "$(differ drawn.txt marking.txt | wc -l)" -eq 16 ] || fail "outline: $(differ drawn.txt marking.txt | tr '\n' ' ')"
for corner in 99,99 99,103 103,99 103,103 99,101 101,103; do
  differ drawn.txt marking.txt | grep -qx "$corner" || fail "outline misses $corner"
done
cmp -s drawn.txt copied.txt || fail "the marking left cells changed: $(differ drawn.txt copied.txt | tr '\n' ' ')"
grep -q '"cut": \[99, 99, 103, 103\]' copied.json || fail "cut rectangle: $(grep -o '"cut": [^]]*]' copied.json)"
grep -q 'Copy -' copied-text.txt && fail "a prompt is left"
echo "mark_keys scenario passed"
