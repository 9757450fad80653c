#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rotate: draw three cells in a 2 x 3 rectangle, mark it from its bottom-right
# corner with Ins, the arrows and Ins, turn it a quarter to the right and look
# at it, turn it back to the left, and leave the Rotate menu with q.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 300
key Ins Right Ins Down Right Ins
cells marked.txt
key x r
key Ins Up Left Left Ins
screen menu.png
text menu.txt
key r
screen turned.png
text turned-text.txt
cells turned.txt
state turned.json
key l
cells back.txt
key q
text done.txt
state done.json
SCRIPT
"$bin" --headless --script s.script || fail "exit status $?"
[ -n "${KEEP_PICTURES:-}" ] && cp ./*.png "$KEEP_PICTURES"

# The rectangle rows 100-101, columns 100-102 holds (100,100) (100,101) (101,102).
live() { grep -n '\*' "$1" | while IFS=: read -r n line; do
  awk -v r=$((n - 1)) -v s="$line" 'BEGIN { for (i = 1; i <= length(s); i++)
    if (substr(s, i, 1) == "*") printf "(%d,%d)", r, i - 1 }'; done; }
[ "$(live marked.txt)" = "(100,100)(100,101)(101,102)" ] || fail "marked: $(live marked.txt)"
sed -n 18p menu.txt | grep -q 'Rotate:' || fail "no Rotate menu: $(sed -n 18p menu.txt)"
[ "$(sed -n 20,22p menu.txt | cut -c52-56 | tr -d ' \n')" = "LeftRightQuit" ] || fail "menu entries"

# A quarter turn clockwise: 3 rows x 2 columns from (100, 100), the marked
# top-left cell now in the top-right corner.
[ "$(live turned.txt)" = "(100,101)(101,101)(102,100)" ] || fail "turned: $(live turned.txt)"
check universe turned.png turned.txt
check mag turned.png turned.txt turned.json
sed -n 18p turned-text.txt | grep -q 'Rotate:' || fail "the menu went away after a turn"
cmp -s marked.txt back.txt || fail "turning back did not restore the marked picture"
sed -n 18p done.txt | grep -q 'Commands:' || fail "the command menu is not back"
[ "$(field done.json gen)" = 0 ] || fail "gen"
[ "$(field done.json pointer_level)" = 0 ] || fail "pointer hidden"
# Without memory for the snapshot the rectangle is marked, then Rotate says so,
# beeps twice and changes nothing.
cat > m.script <<'SCRIPT'
frames 300
key Ins Right Ins Down Right Ins
state before.json
key x r
key Ins Up Left Left Ins
cells nomem-cells.txt
text nomem.txt
state nomem.json
SCRIPT
"$bin" --headless --heap 0 --script m.script || fail "exit status $? with --heap 0"
cmp -s marked.txt nomem-cells.txt || fail "the universe changed without memory"
sed -n 25p nomem.txt | grep -q 'Rotate FAILED: out of mem' || fail "message: $(sed -n 25p nomem.txt)"
sed -n 18p nomem.txt | grep -q 'Commands:' || fail "the command menu is not back"
[ "$(($(field nomem.json beeps) - $(field before.json beeps)))" -eq 2 ] || fail "beeps"
echo "rotate scenario passed"
