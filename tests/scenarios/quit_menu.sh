#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Quit menu: Esc opens it, No goes on, Yes ends the program with status 0;
# Q ends it at once without showing the menu.
source "$(dirname "$0")/scenario.bash" "$1"

cat > q.script <<'SCRIPT'
frames 300
key Esc
screen quit-menu.png
text quit-menu.txt
key n
text quit-no.txt
key q
key y
SCRIPT
"$bin" --headless --script q.script || fail "exit status $?"
sed -n 18p quit-menu.txt | grep -q 'Quit?' || fail "no Quit? title"
[ "$(sed -n 20,22p quit-menu.txt | cut -c52-55 | tr -d ' ' | tr '\n' ,)" = "Yes,No,Save," ] ||
  fail "menu entries: $(sed -n 20,22p quit-menu.txt)"
sed -n 25p quit-no.txt | grep -q 'Quit - No' || fail "no 'Quit - No'"
sed -n 18p quit-no.txt | grep -q 'Commands:' || fail "command menu not back"

# The line after the quit never runs: the program has ended.
printf 'frames 300\nkey Q\nstate never.json\n' > Q.script
"$bin" --headless --script Q.script || fail "exit status $? after Q"
[ ! -e never.json ] || fail "Q did not end the program at once"
echo "quit menu scenario passed"
