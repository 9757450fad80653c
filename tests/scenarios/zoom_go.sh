#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The zoomed view while Go runs: draw a glider, left-click on it in the
# universe picture, which zooms in there, run Go and look at the screen while
# it runs; then zoom off and find the universe on the screen as it evolved.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 300
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
cells drawn.txt
click left 200 101
state zoomed.json
screen zoomed.png
cells zoomed-cells.txt
key g
gens 40
screen going.png
text going.txt
state going.json
cells going-cells.txt
key Esc
key z
screen unzoomed.png
state unzoomed.json
cells unzoomed-cells.txt
SCRIPT
"$bin" --headless --script s.script || fail "exit status $?"
[ -n "${KEEP_PICTURES:-}" ] && cp ./*.png "$KEEP_PICTURES"

# Cell (100, 100) centred in the normal window (86, 85), which zoom on shifts
# by 8 rows and 25 columns.
[ "$(field zoomed.json zoom_on)" = true ] || fail "the click did not zoom"
[ "$(field zoomed.json lifeseg)" = '"image"' ] || fail "the universe is not in lifeimage"
[ "$(field zoomed.json lifetop)" = 78 ] || fail "lifetop $(field zoomed.json lifetop)"
[ "$(field zoomed.json lifeleft)" = 60 ] || fail "lifeleft $(field zoomed.json lifeleft)"
[ "$(field zoomed.json magrows)" = 44 ] && [ "$(field zoomed.json magcols)" = 80 ] || fail "zoom size"
cmp -s drawn.txt zoomed-cells.txt || fail "zooming changed the universe"
check mag zoomed.png zoomed-cells.txt zoomed.json

# While Go runs: the menu on row 0, the counter on row 24, the magnifier up
# to date with the universe in lifeimage, and the glider where the rule puts it.
gen=$(field going.json gen)
[ "$gen" -ge 40 ] || fail "gen $gen while going"
sed -n 1p going.txt | grep -q '^ CMD:  Go Step Zoom' || fail "row 0: $(sed -n 1p going.txt)"
sed -n 25p going.txt | grep -q "^ Gen: $gen " || fail "row 24: $(sed -n 25p going.txt)"
check mag going.png going-cells.txt going.json
check life drawn.txt "$gen" going-cells.txt
check dark going.png 0 188 639 191

# Zoom off: the universe picture is back, with the generations computed meanwhile.
[ "$(field unzoomed.json zoom_on)" = false ] || fail "still zoomed"
[ "$(field unzoomed.json lifeseg)" = '"screen"' ] || fail "the universe is not on the screen"
[ "$(field unzoomed.json lifetop)" = 86 ] && [ "$(field unzoomed.json lifeleft)" = 85 ] \
  || fail "window after zoom off"
cmp -s going-cells.txt unzoomed-cells.txt || fail "Esc changed the universe"
check universe unzoomed.png unzoomed-cells.txt
check mag unzoomed.png unzoomed-cells.txt unzoomed.json
echo "zoom_go scenario passed"
