#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A traced run stepped back: draw an R-pentomino, switch tracing on with a
# right click on "Trace" (interval 10), Go for 45 generations, then step
# Back and Forward through the four kept generations in the Trace menu.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
key Right Ins Right Ins Down Left Left Ins Right Ins Down Ins
cells drawn.txt
click right 516 163
text question.txt
type 10
key Enter
text on.txt
state on.json
key g
gens 10
cells gen10.txt
gens 10
cells gen20.txt
gens 20
cells gen40.txt
gens 5
screen going.png
text going.txt
state going.json
key Space
key t
screen menu.png
key b
screen back.png
text back.txt
state back.json
cells back.txt.cells
key b b
state back20.json
cells back20.cells
key f f
state fwd40.json
key f
screen wrapped.png
text wrapped.txt
state wrapped.json
cells wrapped.cells
key q
text closed.txt
state closed.json
key u
state undone.json
cells undone.cells
SCRIPT
"$bin" --headless --script s.script

live=$(grep -o '\*' drawn.txt | wc -l)
[ "$live" -eq 5 ] || fail "drawn R-pentomino has $live cells"
# The right click took the first entry, Toggle, without showing the menu.
grep -q 'Trace: how often? \[25\]' question.txt || fail "interval question"
grep -q 'Commands:' question.txt || fail "the Trace menu was shown for the right click"
grep -q 'Tracing ON (10)' on.txt || fail "tracing on message"
[ "$(field on.json t_on)" = true ] || fail "t_on after the question"
[ "$(field on.json t_time)" = 10 ] || fail "t_time after the question"

# 45 generations at interval 10: entries at 10, 20, 30 and 40 in slots 0-3.
grep -q 'Trace 3 (4)' going.txt || fail "the last entry's message while Go runs"
grep -q 'Gen: 45' going.txt || fail "generation 45 on the position line"
[ "$(field going.json trace_entries)" = 4 ] || fail "entries: $(field going.json trace_entries)"
[ "$(field going.json t_head)" = 4 ] || fail "t_head after Go"
[ "$(field going.json t_tail)" = 0 ] || fail "t_tail after Go"
[ "$(field going.json t_ptr)" = 4 ] || fail "t_ptr after Go"
[ "$(field going.json t_cnt)" = 5 ] || fail "t_cnt after Go"

# Back shows the newest entry, generation 40, exactly as it was computed.
grep -q 'Trace 3' back.txt || fail "Back's message"
grep -q 'Gen: 40' back.txt || fail "Back's generation on the position line"
grep -q 'Forward' back.txt || fail "the Trace menu stays up during Back"
[ "$(field back.json t_ptr)" = 3 ] || fail "t_ptr after Back"
cmp -s gen40.txt back.txt.cells || fail "Back did not bring generation 40 back"
[ "$(field back20.json gen)" = 20 ] || fail "two more Backs: generation 20"
cmp -s gen20.txt back20.cells || fail "generation 20 not brought back"
[ "$(field fwd40.json gen)" = 40 ] || fail "two Forwards: generation 40"
# Forward from the newest wraps to the oldest.
[ "$(field wrapped.json t_ptr)" = 0 ] || fail "Forward from the newest: slot 0"
[ "$(field wrapped.json gen)" = 10 ] || fail "Forward from the newest: generation 10"
grep -q 'Trace 0' wrapped.txt || fail "the wrapped Forward's message"
cmp -s gen10.txt wrapped.cells || fail "generation 10 not brought back"

# q closes the menu silently; the ring and tracing stay as they were, and
# the restored entries never counted as edits: Undo gives the drawn pattern.
grep -q 'Commands:' closed.txt || fail "command menu after q"
grep -q 'Trace 0' closed.txt || fail "q showed a message"
[ "$(field closed.json trace_entries)" = 4 ] || fail "entries after the menu"
[ "$(field closed.json newdata)" = 0 ] || fail "a restored entry counted as an edit"
cmp -s drawn.txt undone.cells || fail "Undo after the trace"
[ "$(field undone.json pointer_level)" = 0 ] || fail "pointer hidden after the commands"
echo "trace scenario passed"
