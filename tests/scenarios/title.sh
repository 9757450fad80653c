#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The start-up screen: the first line of a script runs at the program's first
# keyboard call, when the title stands in the graphics mode.
source "$(dirname "$0")/scenario.bash" "$1"
printf 'text t.txt\nstate s.json\n' > s.script
"$bin" --headless --script s.script

[ "$(wc -l < t.txt)" -eq 25 ] || fail "the text dump has $(wc -l < t.txt) lines"
row6=$(sed -n 7p t.txt)
[ "${row6:12:23}" = "Brindlex - Version 1.00" ] || fail "row 6 is \"$row6\""
grep -q '"video_mode": 6' s.json || fail "not in the graphics mode: $(cat s.json)"
echo "title scenario passed"
