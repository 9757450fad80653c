#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Read lists the current directory's pattern files as a lettered list and
# puts the chosen one back where it was written (Absolute); names a DOS
# program could not have are not listed, a name in upper case is.
source "$(dirname "$0")/scenario.bash" "$1"
printf '@ 20, 30 - 22, 32\r\n *\r\n  *\r\n***\r\n' > GLIDER.KV
printf '@ 50, 60 - 50, 62\r\n***\r\n' > blinker.kv
printf '@ 0, 0 - 0, 0\r\n*\r\n' > .hidden.kv
printf '@ 0, 0 - 0, 0\r\n*\r\n' > toolongname.kv
printf '@ 0, 0 - 0, 0\r\n*\r\n' > notes.txt
mkdir dir.kv
cat > r.script <<'SCRIPT'
frames 600
key r
screen read-menu.png
key a
screen small-list.png
text small-list.txt
key b
cells read.txt
text after.txt
state after.json
SCRIPT
"$bin" --headless --script r.script || fail "exit status $?"
sed -n 18p small-list.txt | grep -q 'Read: file?' || fail "no heading: $(sed -n 18p small-list.txt)"
[ "$(sed -n 20,22p small-list.txt | cut -c52-63 | sed 's/ *$//' | tr '\n' ,)" = " a. blinker, b. glider,," ] ||
  fail "list: $(sed -n 20,22p small-list.txt | cut -c52-)"
[ "$(grep -o '\*' read.txt | wc -l)" -eq 5 ] || fail "$(grep -o '\*' read.txt | wc -l) cells after reading"
[ "$(sed -n 21,23p read.txt | cut -c31-33 | tr '\n' ,)" = ".*.,..*,***," ] || fail "glider not at (20, 30)"
[ "$(field after.json gen)" = 0 ] || fail "gen after Read"
sed -n 18p after.txt | grep -q 'Commands:' || fail "command menu not back"

# Nine files: the list covers the right part of the screen and gives it back.
for i in 1 2 3 4 5 6 7; do printf '@ 0, 0 - 0, 0\r\n*\r\n' > "p$i.kv"; done
cat > m.script <<'SCRIPT'
frames 600
screen before.png
key r a
screen medium-list.png
text medium-list.txt
key Esc
screen after-medium.png
text after-medium.txt
SCRIPT
"$bin" --headless --script m.script || fail "exit status $?"
sed -n 1p medium-list.txt | cut -c52- | grep -q '^Read: file?' || fail "no medium heading"
[ "$(sed -n 3,11p medium-list.txt | cut -c52-63 | sed 's/ *$//' | tr '\n' ,)" = \
  " a. blinker, b. glider, c. p1, d. p2, e. p3, f. p4, g. p5, h. p6, i. p7," ] ||
  fail "medium codes: $(sed -n 3,11p medium-list.txt | cut -c52-)"
sed -n 25p after-medium.txt | grep -q 'Cancel' || fail "no Cancel after Esc"
sed -n 18p after-medium.txt | grep -q 'Commands:' || fail "command menu not back after the list"
# Zoomed, even two names take the whole screen; the zoomed picture comes back.
rm p?.kv
cat > z.script <<'SCRIPT'
frames 600
key z
screen zoomed.png
key r a
screen zoomed-list.png
text zoomed-list.txt
key b
screen zoomed-read.png
text zoomed-read.txt
cells zoomed-cells.txt
state zoomed.json
SCRIPT
"$bin" --headless --script z.script || fail "exit status $?"
sed -n 1p zoomed-list.txt | grep -q '^Read: file?' || fail "no large heading: $(sed -n 1p zoomed-list.txt)"
[ "$(sed -n 3,4p zoomed-list.txt | cut -c1-10 | tr '\n' ,)" = " a. blinke, b. glider," ] ||
  fail "large list: $(sed -n 3,4p zoomed-list.txt)"
[ "$(field zoomed.json zoom_on)" = true ] || fail "not zoomed after Read"
[ "$(sed -n 21,23p zoomed-cells.txt | cut -c31-33 | tr '\n' ,)" = ".*.,..*,***," ] ||
  fail "glider not read into the zoomed universe"
sed -n 1p zoomed-read.txt | grep -q 'CMD:' || fail "zoomed menu not back: $(sed -n 1p zoomed-read.txt)"
echo "read list scenario passed"
