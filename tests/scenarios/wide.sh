#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The wide universe: Xpand on empties the columns right of the normal universe
# and moves the menu to a strip on the right; cells drawn there live and are
# stepped like any others; Xpand off drops them and brings the window back
# inside the normal universe.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 300
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
screen normal.png
key x x
state wide-on.json
screen wide-on.png
text wide-on.txt
key CtrlPgDn
key Ins Right Ins Right Ins
cells blinker.txt
key s s s
state wide.json
screen wide.png
text wide.txt
cells wide-cells.txt
key x x
state wide-off.json
screen wide-off.png
text wide-off.txt
cells wide-off-cells.txt
SCRIPT
"$bin" --headless --script s.script || fail "exit status $?"
[ -n "${KEEP_PICTURES:-}" ] && cp ./*.png "$KEEP_PICTURES"

# Xpand on: 287 columns, the zoom-sized window around the same centre, the
# right of the screen empty but for the menu in text columns 72-79.
[ "$(field wide-on.json wide_on)" = true ] || fail "not wide"
[ "$(field wide-on.json lifecols)" = 287 ] && [ "$(field wide-on.json lifechrs)" = 72 ] \
  || fail "wide geometry"
[ "$(field wide-on.json lifetop)" = 77 ] && [ "$(field wide-on.json lifeleft)" = 60 ] \
  || fail "window $(field wide-on.json lifetop), $(field wide-on.json lifeleft)"
check dark wide-on.png 398 0 575 199
check dark wide-on.png 576 128 639 199
[ "$(sed -n 3p wide-on.txt | cut -c73-80)" = 'CMD:    ' ] || fail "strip title"
[ "$(sed -n 5p wide-on.txt | cut -c73-80)" = 'Go      ' ] || fail "strip menu"
[ "$(sed -n 16p wide-on.txt | cut -c73-80)" = 'Quit    ' ] || fail "strip menu end"

# Ctrl+PgDn centres the window on (147, 213); the cursor lands at its centre,
# and the blinker drawn from there turns vertical in three steps.
[ "$(sed -n 148p blinker.txt | cut -c214-216)" = '***' ] || fail "the blinker beyond column 199"
[ "$(field wide.json gen)" = 3 ] || fail "gen $(field wide.json gen)"
check life blinker.txt 3 wide-cells.txt
check universe wide.png wide-cells.txt
[ "$(sed -n 1p wide.txt | cut -c73-80)" = 'G: 3    ' ] || fail "the count in the strip"

# Xpand off: the cells beyond column 198 are gone, the glider stays, the
# normal window is clamped back to column 169 and the cursor inside it.
[ "$(field wide-off.json lifecols)" = 199 ] || fail "normal geometry"
[ "$(field wide-off.json lifeleft)" = 169 ] || fail "lifeleft $(field wide-off.json lifeleft)"
[ "$(field wide-off.json curs_col)" -le 198 ] || fail "cursor column $(field wide-off.json curs_col)"
[ "$(wc -L < wide-off-cells.txt)" -eq 199 ] || fail "cells dump width"
[ "$(grep -o '\*' wide-off-cells.txt | wc -l)" -eq "$(cut -c1-199 wide-cells.txt | grep -o '\*' | wc -l)" ] \
  || fail "cells of the normal universe lost"
[ "$(grep -o '\*' wide-off-cells.txt | wc -l)" -eq 5 ] || fail "the glider"
check universe wide-off.png wide-off-cells.txt
check mag wide-off.png wide-off-cells.txt wide-off.json
sed -n 18p wide-off.txt | grep -q 'Commands:' || fail "the menu is not back"
sed -n 25p wide-off.txt | grep -q '(c) 2026 Brindlex authors' || fail "the notice on the message line"
echo "wide scenario passed"
