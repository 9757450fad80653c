#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Help from the build tree, with no install step and an empty PATH: h shows
# the Help menu where the command menu was, k the Keys topic of the shipped
# help file on a cleared screen, and a key gives back the screen exactly as it
# was. H shows the first topic at once; q at the Help menu closes it. Zoomed,
# the Help menu takes the top row and the zoomed screen comes back as it was.
source "$(dirname "$0")/scenario.bash" "$1"
src=$2
hlp="$src/share/brindlex.hlp"

# The first line of a topic of the shipped file.
first_line() { sed -n "/^%$1\$/{n;p;q}" "$hlp"; }

cat > s.script <<'SCRIPT'
frames 300
key Ins Right Ins Right Ins
screen before.png
key h
screen help-menu.png
text help-menu.txt
key k
screen help-topic.png
text help-topic.txt
key Space
screen help-after.png
text help-after.txt
key H
text help-first.txt
key Enter
key h
key q
screen help-closed.png
state closed.json
key z
screen zoomed-before.png
key h
screen zoomed-menu.png
text zoomed-menu.txt
key x
text zoomed-topic.txt
key Space
screen zoomed-after.png
state zoomed.json
SCRIPT
PATH= "$bin" --headless --script s.script || fail "exit status $?"

sed -n 18p help-menu.txt | cut -c52- | grep -q '^Help:' || fail "no Help: title: $(sed -n 18p help-menu.txt)"
names=$(sed -n 20,23p help-menu.txt | cut -c52- | tr -s ' ' '\n' | grep -v '^$' | sort | tr '\n' ,)
want=$(grep '^%' "$hlp" | cut -c2-9 | sort | tr '\n' ,)
[ "$names" = "$want" ] || fail "menu offers $names, the file has $want"

[ "$(sed -n 1p help-topic.txt | sed 's/ *$//')" = "$(first_line Keys)" ] ||
  fail "Keys topic row 0: $(sed -n 1p help-topic.txt)"
sed -n 25p help-topic.txt | cut -c25-56 | grep -qF '[ Press any key to continue... ]' ||
  fail "no closing line at row 24, column 24: $(sed -n 25p help-topic.txt)"
grep -q 'Commands:' help-topic.txt && fail "the command menu shows through the topic"

cmp -s before.png help-after.png || fail "the screen after the topic differs from before"
cmp -s before.png help-closed.png || fail "the screen after q at the Help menu differs"
sed -n 18p help-after.txt | grep -q 'Commands:' || fail "command menu not back"

[ "$(sed -n 1p help-first.txt | sed 's/ *$//')" = "$(first_line Brindlex)" ] ||
  fail "H did not show the first topic: $(sed -n 1p help-first.txt)"
[ "$(field closed.json pointer_level)" = 0 ] || fail "pointer level $(field closed.json pointer_level)"

sed -n 1p zoomed-menu.txt | grep -q '^ Help:  Brindlex Keys Cursor' || fail "zoomed menu: $(sed -n 1p zoomed-menu.txt)"
[ "$(sed -n 1p zoomed-topic.txt | sed 's/ *$//')" = "$(first_line Xtra)" ] ||
  fail "zoomed Xtra topic row 0: $(sed -n 1p zoomed-topic.txt)"
cmp -s zoomed-before.png zoomed-after.png || fail "the zoomed screen after the topic differs"
[ "$(field zoomed.json zoom_on)" = true ] || fail "zoom_on $(field zoomed.json zoom_on) after Help"
echo "help scenario passed"
