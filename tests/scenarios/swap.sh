#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The second universe: Swap puts the glider aside and shows an empty universe;
# that one is made wide and gets cells beyond column 199; Swap brings back the
# glider in the normal view with nothing of the wide universe left on the
# screen, and Swap again the wide universe with every cell. With no memory
# for the snapshot, Swap says so and changes nothing.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 300
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
key Home Home
cells first.txt
state first.json
key x s
state second.json
screen second.png
cells second-cells.txt
key x x CtrlPgDn
key Ins Right Ins Right Ins Down Ins
key Kp6 Kp6 Kp6 Kp6 Kp6 Kp6 Ins
cells wide.txt
state wide.json
screen wide.png
key x s
state back.json
screen back.png
text back.txt
cells back-cells.txt
key x s
state wide-again.json
screen wide-again.png
cells wide-again-cells.txt
SCRIPT
"$bin" --headless --script s.script || fail "exit status $?"
[ -n "${KEEP_PICTURES:-}" ] && cp ./*.png "$KEEP_PICTURES"

# The first Swap: an empty normal universe, the window at (85, 85), the cursor
# at (100, 100), and Swap counted as an edit.
[ "$(grep -c '\*' second-cells.txt)" -eq 0 ] || fail "the second universe is not empty"
[ "$(field second.json lifetop)" = 85 ] && [ "$(field second.json lifeleft)" = 85 ] \
  || fail "second window"
[ "$(field second.json curs_row)" = 100 ] && [ "$(field second.json curs_col)" = 100 ] \
  || fail "second cursor"
[ "$(field second.json wide_on)" = false ] || fail "second universe wide"
[ "$(field second.json newdata)" = 1 ] || fail "Swap is not an edit"
check mag second.png second-cells.txt second.json

# The wide second universe holds cells beyond column 199.
[ "$(field wide.json wide_on)" = true ] || fail "not wide"
[ "$(sed -n 148p wide.txt | cut -c214-216)" = '***' ] || fail "cells beyond column 199: $(sed -n 148p wide.txt | cut -c200-287)"
[ "$(sed -n 149p wide.txt | cut -c276)" = '*' ] || fail "the cell at column 275"

# Back to the glider: its cells, window and cursor; the normal geometry; no
# cell of the wide universe beside the magnifier, menu or message line.
cmp -s first.txt back-cells.txt || fail "the first universe did not come back"
for k in lifetop lifeleft curs_row curs_col lifecols; do
  [ "$(field back.json $k)" = "$(field first.json $k)" ] || fail "$k $(field back.json $k)"
done
check universe back.png back-cells.txt
check mag back.png back-cells.txt back.json
check dark back.png 398 116 407 199
check dark back.png 398 184 639 191
sed -n 18p back.txt | grep -q 'Commands:' || fail "the menu is not back"

# And the wide universe again, every cell kept, its own window and cursor,
# and nothing of the normal view left in the strip.
cmp -s wide.txt wide-again-cells.txt || fail "the wide universe lost cells"
for k in wide_on lifetop lifeleft curs_row curs_col lifecols lifechrs; do
  [ "$(field wide-again.json $k)" = "$(field wide.json $k)" ] || fail "$k $(field wide-again.json $k)"
done
check universe wide-again.png wide-again-cells.txt
check dark wide-again.png 576 8 639 15
check dark wide-again.png 576 128 639 199

# Out of memory: nothing changes, the message says so and beeps twice.
cat > m.script <<'SCRIPT'
frames 300
key Ins Right Ins
cells before.txt
state before.json
key x s
cells after.txt
state after.json
text nomem.txt
screen nomem.png
SCRIPT
"$bin" --headless --heap 0 --script m.script || fail "exit status $? with --heap 0"
[ -n "${KEEP_PICTURES:-}" ] && cp nomem.png "$KEEP_PICTURES"
cmp -s before.txt after.txt || fail "the universe changed"
[ "$(grep -o '\*' after.txt | wc -l)" -eq 2 ] || fail "cells $(grep -o '\*' after.txt | wc -l)"
sed -n 25p nomem.txt | grep -q 'Swap FAILED: out of mem' || fail "message: $(sed -n 25p nomem.txt)"
[ "$(($(field after.json beeps) - $(field before.json beeps)))" -eq 2 ] || fail "beeps"
for k in lifetop lifeleft curs_row curs_col; do
  [ "$(field after.json $k)" = "$(field before.json $k)" ] || fail "$k $(field after.json $k)"
done
echo "swap scenario passed"
