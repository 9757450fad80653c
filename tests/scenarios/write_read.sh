#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Write a drawn glider as glider.kv (the typed "glider.txt" becomes
# glider.kv), clear the universe, and Read it back relative to another cell.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
cells drawn.txt
key w
type glider.txt
screen write-name.png
key Enter
key Ins Up Up Left Left
screen write-region.png
key Ins
text written.txt
key x c
key r r
screen read-list.png
text read-list.txt
key a
key Kp6 Kp6 Kp6 Kp2 Kp2
screen read-point.png
key Ins
screen read-back.png
text read-back.txt
cells read-back-cells.txt
state read-back.json
SCRIPT
"$bin" --headless --script s.script || fail "exit status $?"
[ -f glider.kv ] || fail "no glider.kv: $(ls)"
[ ! -e glider.txt ] || fail "glider.txt was made"
[ "$(cat -A glider.kv)" = "$(printf '@ 100, 100 - 102, 102^M$\n * ^M$\n  *^M$\n***^M$')" ] ||
  fail "glider.kv: $(cat -A glider.kv)"
sed -n 25p written.txt | grep -q '[^ ]' && fail "message line not cleared: $(sed -n 25p written.txt)"
sed -n 20p read-list.txt | cut -c52- | grep -q '^ a\. glider' || fail "list: $(sed -n 20p read-list.txt)"
# Centred on (120, 130): rows 119-121, columns 129-131.
[ "$(grep -o '\*' read-back-cells.txt | wc -l)" -eq 5 ] || fail "cells after reading"
[ "$(sed -n 120,122p read-back-cells.txt | cut -c130-132 | tr '\n' ,)" = ".*.,..*,***," ] ||
  fail "glider not centred on (120, 130): $(sed -n 120,122p read-back-cells.txt | cut -c125-135)"
[ "$(field read-back.json gen)" = 0 ] || fail "gen after Read"
[ "$(field read-back.json newdata)" = 1 ] || fail "Read did not count as an edit"
echo "write and read scenario passed"
