#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Yank with almost no snapshot memory (--heap 24): the cut buffer cannot be
# stored, so the message says so and the marked cells stay where they are.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
cells drawn.txt
key A
key Up Up Up Left Left Left Ins
key Down Down Down Down Right Right Right Right Ins
text message.txt
cells yanked.txt
state yanked.json
SCRIPT
"$bin" --headless --heap 24 --script s.script || fail "exit status $?"
grep -q "Yank FAILED: out of mem" message.txt || fail "no message: $(sed -n 25p message.txt)"
cmp -s drawn.txt yanked.txt || fail "the yank cleared cells it could not keep"
grep -q '"cut": null' yanked.json || fail "cut: $(grep -o '"cut": [^,]*' yanked.json)"
[ "$(field yanked.json beeps)" -ge 2 ] || fail "the failure did not beep"
echo "yank_no_memory scenario passed"
